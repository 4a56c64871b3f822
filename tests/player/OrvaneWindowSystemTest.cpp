// The player under a real X server (Xvfb): the window of a show with a window size has that
// size as the window system sees it. Skipped where Xvfb or the X tools are missing.
#include "tests/TestPaths.h"
#include "tests/player/ShowFixtures.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

namespace fs = std::filesystem;

bool haveTool(const char* name) {
    return fs::exists(fs::path("/usr/bin") / name);
}

TEST(OrvaneWindowSystem, AWindowSizeShowGetsThatSize) {
    if (!haveTool("Xvfb") || !haveTool("xdotool") || !haveTool("xwininfo"))
        GTEST_SKIP() << "needs Xvfb, xdotool and xwininfo";
    testing_support::TempDir dir;
    fs::copy_file(fs::path(QUILLET_TEST_DATA_DIR) / "imaging" / "quarters.bmp", dir / "a.bmp");
    testing_fixtures::writeShow(dir / "show.ini", {{dir.str("a.bmp")}},
                                [](quillet::ShowSettings& s) {
                                    s.fullScreen = 0;
                                    s.width = 700;
                                    s.height = 500;
                                    s.timer = 0;
                                    s.title = "Size check";
                                });
    // The player waits for a key; the script measures its window and then sends Escape.
    const std::string script =
        "\"$1\" /view \"$2\" & player=$!\n"
        "for i in $(seq 100); do w=$(xdotool search --name 'Size check' 2>/dev/null | head -1); [ "
        "-n \"$w\" ] && break; sleep 0.2; done\n"
        "sleep 1\n"
        "xwininfo -id \"$w\" | grep -E 'Width|Height'\n"
        "xdotool key --window \"$w\" Escape\n"
        "wait $player\n";
    testing_support::RunOptions options;
    options.environment["ASAN_OPTIONS"] = "detect_leaks=0";
    const auto result = testing_support::runExecutable(
        "/usr/bin/timeout",
        {"90", QUILLET_WITH_XVFB, "/bin/sh", "-c", script, "sh",
         std::string(QUILLET_BIN_DIR) + "/orvane", dir.str("show.ini")},
        options);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("Width: 700"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Height: 500"), std::string::npos) << result.out;
}

} // namespace
} // namespace orvane
