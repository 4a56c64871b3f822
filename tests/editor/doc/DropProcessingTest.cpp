// Files dropped on the grid: taken in, copied or moved into the grid's folder, added to the show
// in show mode. Includes the three mended faults: a file that is already its target is skipped
// and the rest go on; "the same file" means the same file on disk, not the same text; long
// names are not cut.
#include "editor/doc/DropProcessing.h"
#include "editor/app/CQuilletApp.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/res/Strings.h"
#include "platform/ui/Prompter.h"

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

// The fixture holds an empty bin/quillet for the app's path, a from folder with three pictures and
// a text file whose contents are "new " plus their names, and an empty to folder; folderUpdated
// records each folder the drop reports.
class DropProcessingTest : public ::testing::Test {
protected:
    DropProcessingTest() {
        writeFile(dir / "bin" / "quillet", "");
        for (const char* name : {"from/a.jpg", "from/b.jpg", "from/c.jpg", "from/notes.txt"})
            writeFile(dir / name, std::string("new ") + name);
        fs::create_directories(dir / "to");
        hooks.folderUpdated = [this](const std::string& folder) { updated.push_back(folder); };
    }

    // The target is the show folder in show mode and the to folder otherwise.
    DropOutcome drop(const std::vector<std::string>& paths, bool move, bool showMode = false) {
        return receiveDrop(doc, showMode, showMode ? dir.str("show") : dir.str("to"), {paths, move},
                           prompter, hooks);
    }

    // Members are built in declaration order, so app and prompter exist before doc, which is given
    // both.
    testing_support::TempDir dir;
    CQuilletApp app{dir.str("bin/quillet")};
    ScriptedPrompter prompter;
    CQuilletDoc doc{app, prompter};
    DropHooks hooks;
    std::vector<std::string> updated;
};

// Answers are used in question order: Yes for a.jpg, No for b.jpg. c.jpg has no existing target
// and so no question, and notes.txt is not a picture, so there are exactly two questions.
TEST_F(DropProcessingTest, ACopyAsksBeforeReplacingAndSkipsOnNo) {
    writeFile(dir / "to/a.jpg", "old a");
    writeFile(dir / "to/b.jpg", "old b");
    doc.folderThumbs().append(dir.str("to/a.jpg"));
    doc.folderThumbs().append(dir.str("to/b.jpg"));
    prompter.queue(Answer::Yes); // a.jpg
    prompter.queue(Answer::No);  // b.jpg
    const DropOutcome outcome = drop({dir.str("from/a.jpg"), dir.str("from/b.jpg"),
                                      dir.str("from/c.jpg"), dir.str("from/notes.txt")},
                                     false);
    EXPECT_EQ(outcome.copied, (std::vector<std::string>{dir.str("to/a.jpg"), dir.str("to/c.jpg")}));
    EXPECT_EQ(readFile(dir / "to/a.jpg"), "new from/a.jpg");
    EXPECT_EQ(readFile(dir / "to/b.jpg"), "old b");
    EXPECT_FALSE(fs::exists(dir / "to/notes.txt")) << "not an image: ignored";
    ASSERT_EQ(prompter.questionCount(), 2u);
    EXPECT_EQ(prompter.events()[0].text,
              textWith(kFileExistsOverwriteQuestion, dir.str("to/a.jpg")));
    EXPECT_TRUE(outcome.refresh);
    EXPECT_EQ(doc.folderThumbs().paths(), std::vector<std::string>{dir.str("to/b.jpg")})
        << "the replaced file's item goes; the refresh brings it back";
    for (const char* name : {"from/a.jpg", "from/b.jpg", "from/c.jpg"})
        EXPECT_TRUE(fs::exists(dir / name)) << "a copy keeps " << name;
    // A copy leaves its sources in place, so no source folder is reported as updated.
    EXPECT_TRUE(updated.empty());
}

TEST_F(DropProcessingTest, AMoveDeletesTheSourcesAndTellsTheirFolderOnce) {
    // Both files come from the same folder, which must be reported only once.
    const DropOutcome outcome = drop({dir.str("from/a.jpg"), dir.str("from/b.jpg")}, true);
    EXPECT_EQ(outcome.copied.size(), 2u);
    EXPECT_FALSE(fs::exists(dir / "from/a.jpg"));
    EXPECT_FALSE(fs::exists(dir / "from/b.jpg"));
    EXPECT_EQ(readFile(dir / "to/b.jpg"), "new from/b.jpg");
    EXPECT_EQ(updated, std::vector<std::string>{dir.str("from")});
}

// Each way of naming a file that already is its target: it is skipped, nothing is deleted, and
// the files after it are still handled.
TEST_F(DropProcessingTest, AFileThatIsItsOwnTargetIsSkippedAndTheOthersGoOn) {
    // A folder symlink and a hard link give further ways to reach to/own.jpg.
    writeFile(dir / "to/own.jpg", "own");
    fs::create_directory_symlink(dir / "to", dir / "link-to-to");
    fs::create_hard_link(dir / "to/own.jpg", dir / "from/hardlink.jpg");
    struct Case {
        const char* what;
        std::string spelling;
        std::size_t copied; // the spelling itself counts when it is a different file name
    };
    const Case cases[] = {
        {"the same text", dir.str("to/own.jpg"), 1},
        {"through a linked folder", dir.str("link-to-to/own.jpg"), 1},
        {"with a dot-dot", dir.str("from/../to/own.jpg"), 1},
        {"through a double slash", dir.str("to//own.jpg"), 1},
    };
    // Each run gives one spelling of to/own.jpg followed by from/c.jpg. from/c.jpg is rewritten
    // each time because the previous move deleted it, and to/c.jpg is removed afterwards so the
    // next run starts clean.
    for (const Case& c : cases) {
        writeFile(dir / "from/c.jpg", "new c");
        updated.clear();
        ScriptedPrompter answers;
        const DropOutcome outcome = receiveDrop(
            doc, false, dir.str("to"), {{c.spelling, dir.str("from/c.jpg")}, true}, answers, hooks);
        EXPECT_EQ(outcome.sameFile, 1u) << c.what;
        EXPECT_EQ(outcome.copied, std::vector<std::string>{dir.str("to/c.jpg")}) << c.what;
        EXPECT_EQ(readFile(dir / "to/own.jpg"), "own") << c.what << ": never deleted";
        EXPECT_EQ(answers.questionCount(), 0u) << c.what;
        EXPECT_FALSE(fs::exists(dir / "from/c.jpg")) << c.what << ": the next file was moved";
        fs::remove(dir / "to/c.jpg");
    }
    // A hard link elsewhere with the target's name is the same file too.
    fs::rename(dir / "from/hardlink.jpg", dir / "from/own.jpg");
    const DropOutcome outcome = drop({dir.str("from/own.jpg")}, true);
    EXPECT_EQ(outcome.sameFile, 1u);
    EXPECT_TRUE(fs::exists(dir / "to/own.jpg"));
}

TEST_F(DropProcessingTest, LongNamesAreNotCut) {
    // Four directories of 90 characters each plus a 200-character name give a source path longer
    // than 300 characters, as asserted below.
    std::string deep = dir.str("from");
    for (int i = 0; i < 4; ++i)
        deep += "/" + std::string(90, static_cast<char>('p' + i));
    const std::string name = std::string(200, 'n') + ".jpg";
    const std::string source = deep + "/" + name;
    ASSERT_GT(source.size(), 300u);
    writeFile(source, "long");
    const DropOutcome outcome = drop({source}, false);
    ASSERT_EQ(outcome.copied.size(), 1u);
    EXPECT_EQ(readFile(dir / "to" / name), "long");
}

TEST_F(DropProcessingTest, AFailedCopySkipsOnlyThatFile) {
    // A missing source and a relative path each fail on their own, while a.jpg between them is
    // still moved.
    const DropOutcome outcome =
        drop({dir.str("from/gone.jpg"), dir.str("from/a.jpg"), "relative.jpg"}, true);
    EXPECT_EQ(outcome.copied, std::vector<std::string>{dir.str("to/a.jpg")});
    EXPECT_FALSE(fs::exists(dir / "from/a.jpg"));
}

TEST_F(DropProcessingTest, InShowModeDroppedFilesJoinTheShow) {
    // The show is saved first so its folder is known. show/a.jpg already has an entry with info,
    // and inside.jpg already sits in the show folder.
    writeFile(dir / "show/inside.jpg", "inside");
    writeFile(dir / "show/a.jpg", "old a");
    ASSERT_TRUE(doc.saveUnder({dir.str("show/show.ini"), false, false}));
    ASSERT_TRUE(
        doc.show().appendEntry(CShowItem(dir.str("show/a.jpg"), "kept info", "", 'B', 0, 0)));
    prompter.queue(Answer::Yes); // replace show/a.jpg
    const DropOutcome outcome = drop({dir.str("show/inside.jpg"), dir.str("from/a.jpg"),
                                      dir.str("from/b.jpg"), dir.str("from/notes.txt")},
                                     false, true);
    // inside.jpg is added to the show without being copied; a.jpg replaces the old file after Yes,
    // and b.jpg is copied and appended.
    EXPECT_EQ(outcome.addedToShow, std::vector<std::string>{dir.str("show/inside.jpg")});
    EXPECT_EQ(outcome.copied,
              (std::vector<std::string>{dir.str("show/a.jpg"), dir.str("show/b.jpg")}));
    const CShowList& list = doc.show().showList();
    // The old a.jpg entry keeps first place and its info, inside.jpg comes next and b.jpg last;
    // notes.txt adds nothing.
    ASSERT_EQ(list.count(), 3u);
    EXPECT_EQ(list.at(0)->image, dir.str("show/a.jpg"));
    EXPECT_EQ(list.at(0)->info, "kept info") << "a replaced file keeps its entry";
    EXPECT_EQ(list.at(1)->image, dir.str("show/inside.jpg"));
    EXPECT_EQ(list.at(2)->image, dir.str("show/b.jpg"));
    EXPECT_EQ(readFile(dir / "show/a.jpg"), "new from/a.jpg");
    EXPECT_TRUE(doc.show().isModified());
    EXPECT_TRUE(outcome.refresh);
}

// Without a hook of its own the drop tells the instances through the channel: a folder update
// with the whole folder, however long, after a move only.
TEST_F(DropProcessingTest, AMoveAnnouncesTheWholeSourceFolderOnTheChannel) {
    // Two components of 180 characters each make the source folder path longer than 300
    // characters.
    const std::string deep = "from/" + std::string(180, 'd') + "/" + std::string(180, 'e');
    writeFile(dir / deep / "a.jpg", "deep a");
    writeFile(dir / deep / "b.jpg", "deep b");
    LocalFolderMessageChannel channel;
    std::vector<FolderMessage> heard;
    channel.listen([&](const FolderMessage& message) { heard.push_back(message); });
    DropHooks onChannel;
    // Without a folderUpdated hook the drop reports through this channel instead.
    onChannel.folderMessages = &channel;
    struct Case {
        const char* file;
        bool move;
        std::size_t heard;
    };
    // A copy must send nothing; a move must send exactly one FolderUpdate carrying the full source
    // folder path.
    for (const Case& c : {Case{"a.jpg", false, 0}, Case{"b.jpg", true, 1}}) {
        heard.clear();
        (void)receiveDrop(doc, false, dir.str("to"), {{dir.str(deep + "/" + c.file)}, c.move},
                          prompter, onChannel);
        ASSERT_EQ(heard.size(), c.heard) << c.file;
        for (const FolderMessage& message : heard) {
            EXPECT_EQ(message.kind, FolderMessageKind::FolderUpdate);
            EXPECT_EQ(message.folder, dir.str(deep));
            EXPECT_GT(message.folder.size(), 300u);
        }
    }
}

} // namespace
