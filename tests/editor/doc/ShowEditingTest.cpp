// Editing the show by hand: adding images, clips and sub-shows, removing, sorting, and taking
// back an entry from the image properties dialog. Every change reaches the show's modified flag.
#include "editor/doc/ShowEditing.h"
#include "editor/app/CQuilletApp.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/res/Strings.h"
#include "platform/ui/Prompter.h"

#include "tests/TestPaths.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace quillet;
using platform::Answer;
using platform::ScriptedPrompter;
using testing_support::readFile;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

class ShowEditingTest : public ::testing::Test {
protected:
    ShowEditingTest() {
        writeFile(dir / "bin" / "quillet", "");
        for (const char* name : {"show/a.jpg", "show/b.jpg", "show/c.jpg", "show/img/d.jpg",
                                 "other/e.jpg", "other/notes.txt"})
            writeFile(dir / name, std::string("picture of ") + name);
        EXPECT_TRUE(doc.saveUnder({dir.str("show/show.ini"), false, false}));
        EXPECT_FALSE(doc.show().isModified());
    }

    std::vector<std::string> images() const {
        std::vector<std::string> paths;
        const CShowList& list = doc.show().showList();
        for (std::size_t i = 0; i < list.count(); ++i)
            paths.push_back(list.at(i)->image);
        return paths;
    }

    std::string clip(const char* name) const {
        return std::string(QUILLET_TEST_DATA_DIR) + "/imaging/" + name;
    }

    testing_support::TempDir dir;
    CQuilletApp app{dir.str("bin/quillet")};
    ScriptedPrompter prompter;
    CQuilletDoc doc{app, prompter};
};

TEST_F(ShowEditingTest, ImagesOfTheFolderAreAddedInOrderAndMarkTheShow) {
    EXPECT_EQ(addImagesToShow(doc,
                              {dir.str("show/b.jpg"), dir.str("show/img/d.jpg"),
                               dir.str("show/missing.jpg"), dir.str("show/show.ini")},
                              prompter),
              2u);
    EXPECT_EQ(images(),
              (std::vector<std::string>{dir.str("show/b.jpg"), dir.str("show/img/d.jpg")}));
    EXPECT_EQ(doc.showThumbs().count(), 2u);
    EXPECT_TRUE(doc.show().isModified());
    EXPECT_EQ(prompter.questionCount(), 0u);
}

TEST_F(ShowEditingTest, AnImageFromElsewhereIsCopiedInAfterYes) {
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        bool exists; // a file of that name is already in the show's folder
        std::size_t added;
        std::string content; // of show/e.jpg afterwards
    };
    const Case cases[] = {
        {"No adds nothing", {Answer::No}, false, 0, ""},
        {"Yes copies and adds the copy", {Answer::Yes}, false, 1, "picture of other/e.jpg"},
        {"Yes, then No to overwriting keeps and adds the file there",
         {Answer::Yes, Answer::No},
         true,
         1,
         "older"},
        {"Yes, then Yes to overwriting replaces it",
         {Answer::Yes, Answer::Yes},
         true,
         1,
         "picture of other/e.jpg"},
    };
    for (const Case& c : cases) {
        doc.show().clearEntries();
        fs::remove(dir / "show/e.jpg");
        if (c.exists) writeFile(dir / "show/e.jpg", "older");
        ScriptedPrompter answers(c.answers);
        EXPECT_EQ(addImagesToShow(doc, {dir.str("other/e.jpg")}, answers), c.added) << c.what;
        EXPECT_EQ(answers.questionCount(), c.answers.size()) << c.what;
        EXPECT_EQ(answers.events().front().text,
                  textWith(kImageNotInProjectFolder, dir.str("other/e.jpg")));
        if (c.added) {
            EXPECT_EQ(images(), std::vector<std::string>{dir.str("show/e.jpg")}) << c.what;
            EXPECT_EQ(readFile(dir / "show/e.jpg"), c.content) << c.what;
        } else {
            EXPECT_TRUE(images().empty()) << c.what;
            EXPECT_FALSE(fs::exists(dir / "show/e.jpg")) << c.what;
        }
        EXPECT_TRUE(fs::exists(dir / "other/e.jpg")) << c.what;
    }
}

TEST_F(ShowEditingTest, OnlyClipsOfAllowedCodecsAreAdded) {
    for (const char* name : {"clip-cinepak.avi", "clip-xvid.avi", "clip-short.avi", "clip-raw.avi"})
        fs::copy_file(clip(name), dir / "show" / name);
    EXPECT_EQ(addClipsToShow(doc,
                             {dir.str("show/clip-cinepak.avi"), dir.str("show/clip-xvid.avi"),
                              dir.str("show/clip-short.avi"), dir.str("show/clip-raw.avi")},
                             prompter),
              2u);
    EXPECT_EQ(images(), (std::vector<std::string>{dir.str("show/clip-cinepak.avi"),
                                                  dir.str("show/clip-raw.avi")}));
    ASSERT_EQ(prompter.messageCount(), 1u) << "the xvid clip; the short file silently";
    EXPECT_EQ(prompter.events()[0].text, text(kClipCodecNotAllowed));
}

TEST_F(ShowEditingTest, SubShowsMustLieBelowTheFolderAndNeverBeTheShowItself) {
    CShowProject sub;
    sub.bindToFile(dir.str("show/part/sub.ini"));
    fs::create_directories(dir / "show/part");
    ASSERT_TRUE(sub.save("032000"));
    CShowProject sibling;
    sibling.bindToFile(dir.str("shows/sub.ini"));
    fs::create_directories(dir / "shows");
    ASSERT_TRUE(sibling.save("032000"));
    writeFile(dir / "show/part/plain.ini", "[Section]\nkey=1\n");
    fs::create_symlink(dir / "show/show.ini", dir / "show/alias.ini");

    struct Case {
        std::string path;
        SubShowOutcome outcome;
        std::size_t messages;
    };
    const Case cases[] = {
        {dir.str("show/part/sub.ini"), SubShowOutcome::Added, 0},
        {dir.str("shows/sub.ini"), SubShowOutcome::OutsideFolder, 1},
        {dir.str("show/show.ini"), SubShowOutcome::OwnFile, 0},
        {dir.str("show/alias.ini"), SubShowOutcome::OwnFile, 0},
        {dir.str("show/part/plain.ini"), SubShowOutcome::Unreadable, 0},
        {dir.str("show/part/missing.ini"), SubShowOutcome::Unreadable, 0},
    };
    for (const Case& c : cases) {
        ScriptedPrompter messages;
        EXPECT_EQ(addSubShow(doc, c.path, messages), c.outcome) << c.path;
        EXPECT_EQ(messages.messageCount(), c.messages) << c.path;
        if (c.messages) {
            EXPECT_EQ(messages.events()[0].text, text(kSubShowOutsideProjectFolder));
        }
    }
    EXPECT_EQ(images(), std::vector<std::string>{dir.str("show/part/sub.ini")});
    EXPECT_EQ(doc.showThumbs().item(0)->kind(), ThumbKind::SubShow);
}

TEST_F(ShowEditingTest, RemovingLeavesTheFilesOnDisk) {
    ASSERT_EQ(addImagesToShow(doc,
                              {dir.str("show/a.jpg"), dir.str("show/b.jpg"), dir.str("show/c.jpg"),
                               dir.str("show/img/d.jpg")},
                              prompter),
              4u);
    ASSERT_TRUE(doc.saveUnder({dir.str("show/show.ini"), false, false}));
    for (std::size_t i : {0u, 2u, 3u})
        doc.showThumbs().item(i)->selected = true;
    EXPECT_EQ(removeSelectedShowEntries(doc), 3u);
    EXPECT_EQ(images(), std::vector<std::string>{dir.str("show/b.jpg")});
    EXPECT_TRUE(doc.show().isModified());
    for (const char* name : {"show/a.jpg", "show/c.jpg", "show/img/d.jpg"})
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_EQ(removeShowEntries(doc, {}), 0u);
    EXPECT_EQ(removeShowEntries(doc, {7}), 0u);
}

TEST_F(ShowEditingTest, SortingKeepsEqualKeysInTheirOrder) {
    writeFile(dir / "show/B.jpg", "upper");
    ASSERT_EQ(
        addImagesToShow(doc,
                        {dir.str("show/c.jpg"), dir.str("show/b.jpg"), dir.str("show/img/d.jpg"),
                         dir.str("show/a.jpg"), dir.str("show/B.jpg")},
                        prompter),
        5u);
    ASSERT_TRUE(doc.saveUnder({dir.str("show/show.ini"), false, false}));
    EXPECT_TRUE(sortShow(doc, ShowSortOrder::FileName));
    EXPECT_EQ(images(), (std::vector<std::string>{dir.str("show/a.jpg"), dir.str("show/b.jpg"),
                                                  dir.str("show/B.jpg"), dir.str("show/c.jpg"),
                                                  dir.str("show/img/d.jpg")}));
    EXPECT_TRUE(doc.show().isModified());
    EXPECT_EQ(doc.showThumbs().item(0)->path, dir.str("show/a.jpg")) << "the grid follows";

    // By date the key is the creation time as a decimal number.
    const CShowItem a(dir.str("show/a.jpg"), "", "", 'A', 0, 0);
    const std::string before = showSortKey(a, ShowSortOrder::CreationDate);
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(before.find_first_not_of("0123456789"), std::string::npos);
}

TEST_F(ShowEditingTest, ShortShowsAreNotSorted) {
    ASSERT_EQ(addImagesToShow(doc, {dir.str("show/b.jpg")}, prompter), 1u);
    ASSERT_TRUE(doc.saveUnder({dir.str("show/show.ini"), false, false}));
    EXPECT_FALSE(sortShow(doc, ShowSortOrder::FileName));
    EXPECT_FALSE(doc.show().isModified());
}

TEST_F(ShowEditingTest, AnEditedEntryChangesTheShowOnlyWhenItDiffers) {
    ASSERT_EQ(addImagesToShow(doc, {dir.str("show/a.jpg")}, prompter), 1u);
    ASSERT_TRUE(doc.saveUnder({dir.str("show/show.ini"), false, false}));
    CShowItem entry = *doc.show().showList().at(0);
    EXPECT_FALSE(takeEditedEntry(doc, 0, entry));
    EXPECT_FALSE(doc.show().isModified());
    entry.info = "one<BR>two";
    EXPECT_TRUE(takeEditedEntry(doc, 0, entry));
    EXPECT_TRUE(doc.show().isModified());
    EXPECT_EQ(doc.show().showList().at(0)->info, "one<BR>two");
    EXPECT_FALSE(takeEditedEntry(doc, 5, entry));
}

} // namespace
