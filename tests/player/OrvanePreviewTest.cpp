// The two previews under a real X server (Xvfb), as the editor's design page and Tessel's Test
// start them: the design preview with its colours and sample pictures, and the skin preview
// in a skin project folder built by tessel-cli, whose buttons change with hover and press and
// whose volume bar follows a click. Screenshots are kept in the test's folder and, when
// ORVANE_SCREENSHOT_DIR is set, copied there to be looked at. Skipped where Xvfb, xdotool or
// ImageMagick are missing.
#include "tests/TestPaths.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace orvane {
namespace {

namespace fs = std::filesystem;

bool haveTool(const char* name) {
    return fs::exists(fs::path("/usr/bin") / name);
}

// Runs the body (with $w the player's window) on an X server of its own and ends the player.
testing_support::ProgramResult underXvfb(const std::string& body, const fs::path& workingFolder,
                                         const std::vector<std::string>& args) {
    const std::string script =
        "\"$1\" \"$2\" & player=$!\n"
        "for i in $(seq 100); do w=$(xdotool search --name 'design preview' 2>/dev/null | head "
        "-1); [ -n \"$w\" ] && break; sleep 0.2; done\n"
        "sleep 1\n"
        "shot() { import -window \"$w\" \"$1\"; }\n"
        "crop() { convert \"$1\" -crop \"$2\" +repage -format '%#' info:; echo; }\n"
        "pixel() { convert \"$1\" -format \"%[fx:int(255*p{$2}.r+0.5)],%[fx:int(255*p{$2}.g+0.5)],"
        "%[fx:int(255*p{$2}.b+0.5)]\" info:; echo; }\n" +
        body +
        "xdotool key --window \"$w\" Escape\n"
        "wait $player\n";
    std::vector<std::string> all = {"90", QUILLET_WITH_XVFB, "/bin/sh", "-c", script, "sh"};
    all.insert(all.end(), args.begin(), args.end());
    testing_support::RunOptions options;
    options.environment["ASAN_OPTIONS"] = "detect_leaks=0";
    options.workingFolder = workingFolder;
    return testing_support::runExecutable("/usr/bin/timeout", all, options);
}

void keep(const fs::path& shot) {
    if (const char* to = std::getenv("ORVANE_SCREENSHOT_DIR"))
        fs::copy_file(shot, fs::path(to) / shot.filename(), fs::copy_options::overwrite_existing);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

bool toolsMissing() {
    return !haveTool("Xvfb") || !haveTool("xdotool") || !haveTool("import") || !haveTool("convert");
}

TEST(OrvanePreview, TheDesignPreviewShowsTheDesignWithSamplePictures) {
    if (toolsMissing()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    testing_support::TempDir dir;
    // Design-3, Layout-2 on RGB(160,160,160): the example the design page gives.
    const auto result = underXvfb("shot \"$3\"\n"
                                  "pixel \"$3\" 4,470\n"          // the background colour
                                  "crop \"$3\" 200x150+220+170\n" // the sample picture
                                  "sleep 4.5; shot \"$4\"; crop \"$4\" 200x150+220+170\n",
                                  dir.path(),
                                  {std::string(QUILLET_BIN_DIR) + "/orvane", "/T1006,10526880",
                                   dir.str("design.png"), dir.str("design-next.png")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    keep(dir / "design.png");
    const auto hashes = lines(result.out);
    ASSERT_EQ(hashes.size(), 3u) << result.out;
    EXPECT_EQ(hashes[0], "160,160,160");
    // The sample pictures take turns until the window is closed.
    EXPECT_NE(hashes[1], hashes[2]);
}

TEST(OrvanePreview, TheSkinPreviewShowsTheSkinsButtonsInTheirThreeStatesAndItsVolumeBar) {
    if (toolsMissing()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick";
    testing_support::TempDir dir;
    const fs::path skin = dir / "skin";
    ASSERT_EQ(testing_support::runProgram("tessel-cli", {"init", skin.string()}).exitCode, 0);
    const auto build = testing_support::runProgram("tessel-cli", {"build", skin.string()},
                                                   {{"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    // Positions in the template skin's 640 x 480 window: the "next" button and the volume bar.
    const auto result =
        underXvfb("shot \"$3/skin.png\"; crop \"$3/skin.png\" 16x16+417+452\n"
                  "xdotool mousemove --window \"$w\" 425 460; sleep 0.7\n"
                  "shot \"$3/hover.png\"; crop \"$3/hover.png\" 16x16+417+452\n"
                  "xdotool mousedown 1; sleep 0.7\n"
                  "shot \"$3/pressed.png\"; crop \"$3/pressed.png\" 16x16+417+452\n"
                  "xdotool mouseup 1; sleep 0.3\n"
                  "crop \"$3/skin.png\" 110x20+215+450\n"
                  "xdotool mousemove --window \"$w\" 230 460 click 1; sleep 0.7\n"
                  "shot \"$3/volume.png\"; crop \"$3/volume.png\" 110x20+215+450\n",
                  skin, {std::string(QUILLET_BIN_DIR) + "/orvane", "/T", dir.str()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* name : {"skin.png", "hover.png", "pressed.png", "volume.png"})
        keep(dir / name);
    const auto hashes = lines(result.out);
    ASSERT_EQ(hashes.size(), 5u) << result.out;
    EXPECT_NE(hashes[0], hashes[1]) << "hover";
    EXPECT_NE(hashes[1], hashes[2]) << "pressed";
    EXPECT_NE(hashes[0], hashes[2]);
    EXPECT_NE(hashes[3], hashes[4]) << "volume bar";
}

} // namespace
} // namespace orvane
