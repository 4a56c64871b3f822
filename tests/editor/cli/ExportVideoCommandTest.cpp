// quillet-cli export-video: the arguments it refuses with their messages, and a small show
// written as a WebM file whose path it prints. (The file's contents are checked against the
// player's pictures in player_window_tests.)
#include "editor/model/CShowItem.h"
#include "editor/model/CShowProject.h"
#include "editor/res/Strings.h"
#include "tests/TestPaths.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A show of one picture for one second.
std::string writeSmallShow(const testing_support::TempDir& dir) {
    fs::copy_file(fs::path(QUILLET_TEST_DATA_DIR) / "imaging" / "quarters.jpg", dir / "one.jpg");
    quillet::CShowProject project;
    project.bindToFile(dir.str("show.ini"));
    project.editSettings([](quillet::ShowSettings& s) {
        s.timer = 1;
        s.fadeIn = 0;
        s.fadeOut = 0;
        s.bgsFile.clear();
    });
    EXPECT_TRUE(project.appendEntry(quillet::CShowItem(dir.str("one.jpg"), "", "", 'A', 0, 0)));
    EXPECT_TRUE(project.save("032000"));
    return dir.str("show.ini");
}

testing_support::ProgramResult exportVideo(const std::vector<std::string>& args) {
    std::vector<std::string> all{"export-video"};
    all.insert(all.end(), args.begin(), args.end());
    // GStreamer's and GLib's own allocations that live until the process ends.
    return testing_support::runProgram("quillet-cli", all, {{"ASAN_OPTIONS", "detect_leaks=0"}});
}

// Builds without the player's windows have no video export.
bool haveVideoExport() {
    return testing_support::runProgram("quillet-cli", {"--help"}).out.find("export-video") !=
           std::string::npos;
}

struct RefusedCase {
    const char* what;
    std::vector<std::string> options;
    std::string message; // the start of standard error
};

TEST(ExportVideoCommand, RefusesWrongArgumentsWithTheirMessages) {
    if (!haveVideoExport()) GTEST_SKIP() << "built without the player's windows";
    testing_support::TempDir dir;
    const std::string show = writeSmallShow(dir);
    const std::string out = dir.str("out.webm");
    const RefusedCase cases[] = {
        {"no output", {show}, std::string(quillet::text(quillet::kCliUsageExportVideo))},
        {"size without x",
         {show, out, "--size", "640"},
         "quillet-cli: " + quillet::textWith(quillet::kCliVideoSizeWanted, "640")},
        {"size too small",
         {show, out, "--size", "8x8"},
         "quillet-cli: " + quillet::textWith(quillet::kCliVideoSizeWanted, "8x8")},
        {"rate zero",
         {show, out, "--fps", "0"},
         "quillet-cli: " + quillet::textWith(quillet::kCliVideoFpsWanted, "0")},
        {"rate not a number",
         {show, out, "--fps", "fast"},
         "quillet-cli: " + quillet::textWith(quillet::kCliVideoFpsWanted, "fast")},
        {"unknown format",
         {show, out, "--format", "avi"},
         "quillet-cli: " + quillet::textWith(quillet::kCliVideoFormatWanted, "avi")},
    };
    for (const RefusedCase& c : cases) {
        const auto result = exportVideo(c.options);
        EXPECT_EQ(result.exitCode, 2) << c.what;
        EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << c.what << ": " << result.err;
        EXPECT_FALSE(fs::exists(out)) << c.what;
    }
}

TEST(ExportVideoCommand, WritesTheVideoAndPrintsItsPath) {
    if (!haveVideoExport()) GTEST_SKIP() << "built without the player's windows";
    testing_support::TempDir dir;
    const std::string show = writeSmallShow(dir);
    const std::string out = dir.str("small.webm");
    const auto result = exportVideo({show, out, "--size", "160x120", "--fps", "25"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, out + "\n");
    ASSERT_TRUE(fs::exists(out));
    // A WebM file starts with the EBML header.
    EXPECT_EQ(testing_support::readFile(out).substr(0, 4), std::string("\x1a\x45\xdf\xa3"));
}

} // namespace
