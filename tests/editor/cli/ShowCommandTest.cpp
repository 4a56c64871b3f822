// quillet-cli show: the show as the editor reads it.
#include "editor/model/CShowProject.h"
#include "editor/model/ShowConstants.h"
#include "editor/res/Strings.h"

#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace quillet;
using testing_support::runProgram;

// The show is written through CShowProject and read back through the command, so the JSON shows
// what the editor itself saved.
TEST(ShowCommand, PrintsSettingsAndEntriesAsJson) {
    testing_support::TempDir dir;
    const std::string show = dir.str("Show");
    testing_support::writeFile(show + "/a.jpg", "x");
    CShowProject project;
    project.bindToFile(show + "/show.ini");
    // Two separate edits: the second must not undo the first, so both the password and the size
    // ratio are checked below.
    project.editSettings([&](ShowSettings& s) { s.imagePassword = "pass word"; });
    project.editSettings([&](ShowSettings& s) { s.sizeRatio = 80; });
    EXPECT_TRUE(project.appendEntry(CShowItem(show + "/a.jpg", "hello<BR>world", "", 'B', 1, 2)));
    // The version string passed to save comes back as the JSON "version".
    ASSERT_TRUE(project.save("032000"));

    const auto result = runProgram("quillet-cli", {"show", show + "/show.ini"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["version"], "032000");
    EXPECT_EQ(json["settings"]["SIZERATIO"], 80);
    // 160 is never set here, so it comes from the project's default settings.
    EXPECT_EQ(json["settings"]["BGCOLOR_R"], 160);
    EXPECT_EQ(json["settings"]["password"], "pass word");
    // OPT2 must be left out of the settings object altogether.
    EXPECT_FALSE(json["settings"].contains("OPT2"));
    ASSERT_EQ(json["entries"].size(), 1u);
    EXPECT_EQ(json["entries"][0]["image"], show + "/a.jpg");
    EXPECT_EQ(json["entries"][0]["info"], "hello<BR>world");
    EXPECT_EQ(json["entries"][0]["soundClass"], "B");
    EXPECT_EQ(json["entries"][0]["fadeOut"], 2);
}

// Three refusals: a file without the show header and a missing file both give exit code 1, and no
// file argument at all gives 2.
TEST(ShowCommand, RefusesWhatIsNoShowFile) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir / "other.ini", "[Something]\r\nx=1\r\n");
    const auto notShow = runProgram("quillet-cli", {"show", dir.str("other.ini")});
    EXPECT_EQ(notShow.exitCode, 1);
    EXPECT_NE(notShow.err.find(textWith(kCliNotAShowFile, dir.str("other.ini"))), std::string::npos)
        << notShow.err;
    EXPECT_EQ(runProgram("quillet-cli", {"show", dir.str("missing.ini")}).exitCode, 1);
    EXPECT_EQ(runProgram("quillet-cli", {"show"}).exitCode, 2);
}

TEST(ShowCommand, PreviousVersionNeedsYes) {
    testing_support::TempDir dir;
    // The file declares FILEVERSION 025000; without --yes it is refused with exit 1, and with
    // --yes it is read and its TIMER of 7 comes through.
    testing_support::writeFile(dir / "old.ini",
                               "[Orvane]\r\nInternet=" + std::string(kSystemWebAddress) +
                                   "\r\nFILEVERSION=025000\r\n[SETTINGS]\r\nTIMER=7\r\n");
    EXPECT_EQ(runProgram("quillet-cli", {"show", dir.str("old.ini")}).exitCode, 1);
    const auto yes = runProgram("quillet-cli", {"show", "--yes", dir.str("old.ini")});
    ASSERT_EQ(yes.exitCode, 0) << yes.err;
    EXPECT_EQ(nlohmann::json::parse(yes.out)["settings"]["TIMER"], 7);
    // the question was shown with its answer
    EXPECT_NE(yes.err.find(text(kVersion2ShowImportQuestion)), std::string::npos);
}
