// The assistant's copy run: name correction, the overwrite question and its three answers, the
// "already located" mode and the count message.
#include "editor/publish/WebCopyRun.h"
#include "editor/res/Strings.h"
#include "platform/ui/Prompter.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quillet;
using platform::Answer;
using testing_support::readFile;
using testing_support::writeFile;
namespace fs = std::filesystem;

// The name is lowercased, spaces become underscores, and only letters, digits, '-' and '_' stay in
// the base; dots inside the base are dropped ("a.b.JPEG" gives "ab.jpeg", "(1)!.Gif" gives
// "1.gif"). When nothing is left of the base, the name becomes "image" plus the index in three
// digits, so index 12 gives image012.jpg.
TEST(InternetFileName, KeepsOnlyWhatTheInternetLikes) {
    struct Case {
        const char* name;
        int index;
        const char* expected;
    };
    const Case cases[] = {
        {"Ferien 2007-08.JPG", 0, "ferien_2007-08.jpg"},
        {"Strand S\xC3\xBC"
         "d 1.JPG",
         4, "strand_sd_1.jpg"},
        {"\xC3\xA4\xC3\xB6\xC3\xBC.jpg", 0, "image000.jpg"}, // three umlauts
        {"\xC3\xA4\xC3\xB6\xC3\xBC.jpg", 12, "image012.jpg"},
        {"a.b.JPEG", 0, "ab.jpeg"},
        {"(1)!.Gif", 0, "1.gif"},
        {"under_score.jpg", 0, "under_score.jpg"},
        {".jpg", 0, ""}, // no dot after the first character
        {"noext", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(internetFileName(c.name, c.index), c.expected) << c.name;
}

class WebCopyRunTest : public ::testing::Test {
protected:
    // The pictures folder holds the sources; the destination image folder exists before each run.
    WebCopyRunTest() { fs::create_directories(image); }

    // Writes a source file with the given content and returns its entry with an info text.
    WebImageEntry source(const std::string& name, const std::string& content) {
        writeFile(pictures / name, content);
        return {(pictures / name).string(), "info " + name};
    }

    testing_support::TempDir dir;
    fs::path pictures = dir / "pictures";
    fs::path image = dir / "web" / "image";
};

TEST_F(WebCopyRunTest, CopiesWithCorrectedNamesAndCountsTheHandledFiles) {
    // The missing file and the empty entry produce no copy and are not counted, so handled is 3
    // and the single prompt event is the count message with "3".
    const std::vector<WebImageEntry> list = {source("Ferien 2007-08.JPG", "one"),
                                             {(pictures / "missing.jpg").string(), "gone"},
                                             {"", ""},
                                             source("\xC3\xA4\xC3\xB6\xC3\xBC.jpg", "two"),
                                             source("Beach.gif", "three")};
    platform::ScriptedPrompter prompter;
    const WebCopyRunResult run =
        runWebCopy(list, image.string(), WebCopyMode::Copy, true, prompter);

    ASSERT_EQ(run.copies.size(), 3u);
    EXPECT_EQ(run.copies[0].source, (pictures / "Ferien 2007-08.JPG").string());
    EXPECT_EQ(run.copies[0].destination, (image / "ferien_2007-08.jpg").string());
    // The missing file and the empty entry are not handled, so the umlaut name is the second.
    EXPECT_EQ(run.copies[1].destination, (image / "image001.jpg").string());
    EXPECT_EQ(readFile(image / "image001.jpg"), "two");
    EXPECT_EQ(run.copies[2].destination, (image / "beach.gif").string());
    EXPECT_EQ(run.handled, 3);
    ASSERT_EQ(prompter.events().size(), 1u);
    EXPECT_EQ(prompter.events()[0].text, textWith(kWebFilesCopied, "3"));
}

TEST_F(WebCopyRunTest, ExistingFilesAreReplacedOnlyAfterYesAndCancelEndsTheRun) {
    const std::vector<WebImageEntry> list = {source("a.jpg", "new a"), source("b.jpg", "new b"),
                                             source("c.jpg", "new c"), source("d.jpg", "new d")};
    writeFile(image / "a.jpg", "old a");
    writeFile(image / "b.jpg", "old b");
    writeFile(image / "c.jpg", "old c");
    // Answers are used in order for the three existing files: Yes replaces a, No keeps b, Cancel
    // keeps c and stops the run before d. The count message still follows and reads 2; it is not a
    // question, so questionCount stays at 3.
    platform::ScriptedPrompter prompter({Answer::Yes, Answer::No, Answer::Cancel});
    const WebCopyRunResult run =
        runWebCopy(list, image.string(), WebCopyMode::Copy, true, prompter);

    EXPECT_EQ(readFile(image / "a.jpg"), "new a");
    EXPECT_EQ(readFile(image / "b.jpg"), "old b");
    EXPECT_EQ(readFile(image / "c.jpg"), "old c");
    EXPECT_FALSE(fs::exists(image / "d.jpg")) << "the run ended with Cancel";
    EXPECT_TRUE(run.cancelled);
    // The kept and the cancelled file are in the list: they exist in the web folder.
    ASSERT_EQ(run.copies.size(), 3u);
    EXPECT_EQ(run.copies[2].destination, (image / "c.jpg").string());
    ASSERT_EQ(prompter.questionCount(), 3u);
    EXPECT_EQ(prompter.events()[0].kind, platform::ScriptedPrompter::Kind::YesNoCancel);
    EXPECT_EQ(prompter.events()[0].text,
              textWith(kWebCopyOverwriteQuestion, (image / "a.jpg").string()));
    EXPECT_EQ(prompter.events().back().text, textWith(kWebFilesCopied, "2"));
}

// With correction off, the destination keeps the source name exactly, spaces and capitals
// included.
TEST_F(WebCopyRunTest, NamesStayAsTheyAreWithoutCorrection) {
    const std::vector<WebImageEntry> list = {source("My Pic.JPG", "x")};
    platform::ScriptedPrompter prompter;
    const auto run = runWebCopy(list, image.string(), WebCopyMode::Copy, false, prompter);
    ASSERT_EQ(run.copies.size(), 1u);
    EXPECT_EQ(run.copies[0].destination, (image / "My Pic.JPG").string());
}

// AlreadyLocated lists only files already present in the image folder under the uncorrected source
// name; c is missing there and is skipped, not copied. Neither a question nor a count message is
// shown.
TEST_F(WebCopyRunTest, AlreadyLocatedFindsTheFilesWithoutCopyingOrAsking) {
    const std::vector<WebImageEntry> list = {source("a.jpg", "show a"), source("B 1.jpg", "show b"),
                                             source("c.jpg", "show c")};
    writeFile(image / "a.jpg", "web a");
    writeFile(image / "B 1.jpg", "web b");
    platform::ScriptedPrompter prompter;
    const auto run = runWebCopy(list, image.string(), WebCopyMode::AlreadyLocated, true, prompter);
    ASSERT_EQ(run.copies.size(), 2u);
    EXPECT_EQ(run.copies[1].destination, (image / "B 1.jpg").string()) << "no correction here";
    EXPECT_EQ(readFile(image / "a.jpg"), "web a");
    EXPECT_FALSE(fs::exists(image / "c.jpg"));
    EXPECT_EQ(prompter.events().size(), 0u);
}
