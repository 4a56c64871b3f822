// tessel-cli on the shipped template, with the built library judged by wrestool and pefile.
#include "skinc/build/PlayerConfig.h"
#include "skinc/build/ResourceTable.h"
#include "skinc/project/CSkinProject.h"
#include "skinc/res/Strings.h"

#include "tests/platform/pe/ExternalTool.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessel;
using namespace testing_support;

namespace {

// Root of the installed data, given by the QUILLET_SHARE_DIR build definition; its tessel folder
// holds the skin template and the template library.
const std::filesystem::path kShare = std::filesystem::path(QUILLET_SHARE_DIR) / "tessel";

// One resource the library must hold, by type and name, and the file whose bytes it must equal.
struct Expectation {
    std::string type;
    std::string name;
    std::filesystem::path file;
};

// Every resource that the template project puts into the library, with its source file.
std::vector<Expectation> templateResources(const CSkinProject& project) {
    std::vector<Expectation> out{
        {"IMAGE", "BACKGROUND_1_1", project.resolve(project.backgroundFile)},
        {"IMAGE", "SLIDER_BG_1", project.resolve(project.sliderBackgroundFile)},
        {"IMAGE", "SLIDER_BUT_1", project.resolve(project.sliderButtonFile)}};
    // Each button adds three images, taking the first three names of its row in the resource table
    // for idle, over and down, in that order.
    for (const CSkinButton& button : project.buttons) {
        const ResourceRow* row = buttonResourceRow(button.resourceId);
        out.push_back({"IMAGE", std::string(row->names[0]), project.resolve(button.idleImage)});
        out.push_back({"IMAGE", std::string(row->names[1]), project.resolve(button.overImage)});
        out.push_back({"IMAGE", std::string(row->names[2]), project.resolve(button.downImage)});
    }
    return out;
}

// Judges a built library with two outside readers, pefile run through python3 and wrestool; tests
// skip when either one is unavailable.
class OutsideTools {
public:
    OutsideTools() : python_(findTool("python3")), wrestool_(findTool("wrestool")) {}
    bool available() const {
        return !python_.empty() && !wrestool_.empty() &&
               runTool(python_, {"-c", "import pefile"}).exitCode == 0;
    }
    void expectLibraryHolds(const std::filesystem::path& dll,
                            const std::vector<Expectation>& expected) const {
        std::vector<std::string> args{peCheckScript(), dll.string()};
        // Each resource is passed to the check script as TYPE/NAME/0=file, and the script's exit
        // code must be 0.
        for (const Expectation& e : expected)
            args.push_back(e.type + "/" + e.name + "/0=" + e.file.string());
        const auto check = runTool(python_, args);
        EXPECT_EQ(check.exitCode, 0) << check.output;
        for (const Expectation& e : expected) {
            const auto listed =
                runTool(wrestool_, {"-l", "--type=" + e.type, "--name=" + e.name, dll.string()});
            // Exactly one listed line means wrestool finds the resource once, neither missing nor
            // duplicated.
            EXPECT_EQ(std::count(listed.output.begin(), listed.output.end(), '\n'), 1)
                << e.name << ": " << listed.output;
            const auto extracted = runTool(
                wrestool_, {"-x", "--raw", "--type=" + e.type, "--name=" + e.name, dll.string()});
            // EXPECT_TRUE on the comparison keeps the raw image bytes out of the failure output;
            // only the name is printed.
            EXPECT_TRUE(extracted.output == readFile(e.file)) << e.name;
        }
    }

private:
    std::string python_;
    std::string wrestool_;
};

} // namespace

TEST(TesselTemplate, LibraryHoldsTheTemplateImagesUnderTheTableNames) {
    CSkinProject project;
    ASSERT_TRUE(project.load((kShare / "Skin-Template").string()));
    // The template's buttons all use design 1, and the speaker on and off buttons share one
    // position.
    for (const CSkinButton& button : project.buttons)
        EXPECT_EQ(button.design, 1) << button.section;
    EXPECT_EQ(project.buttons[kSpeakerOnButton].left, project.buttons[kSpeakerOffButton].left);
    const std::string background = readFile(project.resolve(project.backgroundFile));
    ASSERT_GE(background.size(), 26u);
    // A BMP starts with BM, and bytes 18 to 25 hold its width and height.
    EXPECT_EQ(background.substr(0, 2), "BM");
    EXPECT_EQ(background.substr(18, 8), std::string("\x80\x02\0\0\xE0\x01\0\0", 8)) << "640 x 480";

    const OutsideTools tools;
    // The checks above run even without the outside tools; only the library check is skipped.
    if (!tools.available()) GTEST_SKIP() << "needs wrestool (icoutils) and python3-pefile";
    tools.expectLibraryHolds(kShare / "_OrvaneRes.dll", templateResources(project));
}

TEST(TesselCli, InitAndBuildMakeALibraryThatOutsideToolsRead) {
    TempDir dir;
    const std::string folder = (dir / "my skin").string();
    const auto init = runProgram("tessel-cli", {"init", folder});
    ASSERT_EQ(init.exitCode, 0) << init.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "my skin" / "OrvaneResProject.ini"));
    EXPECT_EQ(runProgram("tessel-cli", {"init", folder}).exitCode, 1)
        << "never seeds over a project";

    // Give the project a logo of its own so that the build writes one.
    writeFile(dir / "my skin" / "logo.gif", "GIF89a logo");
    CSkinProject project;
    ASSERT_TRUE(project.load(folder));
    // Logo type 2 with a file makes the build add a LOGO image, which joins the expected resources
    // below.
    project.logoType = 2;
    project.logoFile = "logo.gif";
    ASSERT_TRUE(project.save());

    const auto build = runProgram("tessel-cli", {"build", folder});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    EXPECT_NE(build.err.find(text(kCompiledSuccessfully)), std::string::npos) << build.err;

    auto expected = templateResources(project);
    expected.push_back({"IMAGE", "LOGO", dir / "my skin" / "logo.gif"});
    // The library stores the config padded to the resource size, so the expected file is the
    // padded form of the written PlayerConfig.ini.
    writeFile(dir / "config.padded",
              padToResourceSize(readFile(dir / "my skin" / "PlayerConfig.ini")));
    expected.push_back({"TEXT", "PLAYER_CONFIG_1", dir / "config.padded"});
    const OutsideTools tools;
    if (!tools.available()) GTEST_SKIP() << "needs wrestool (icoutils) and python3-pefile";
    tools.expectLibraryHolds(dir / "my skin" / "OrvaneRes.dll", expected);
}

TEST(TesselCli, FailedBuildPrintsTheMessageAndExitsWithOne) {
    TempDir dir;
    const std::string folder = dir.str();
    ASSERT_EQ(runProgram("tessel-cli", {"init", folder}).exitCode, 0);
    // Removing the background image makes the build fail; the message goes to stderr, and no
    // library is left behind.
    std::filesystem::remove(dir / "background.bmp");
    const auto build = runProgram("tessel-cli", {"build", folder});
    EXPECT_EQ(build.exitCode, 1);
    EXPECT_NE(build.err.find(text(kBackgroundMissing)), std::string::npos) << build.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "OrvaneRes.dll"));

    // A missing folder argument or an unknown command is a usage error with exit code 2, unlike
    // the 1 of a failed build.
    EXPECT_EQ(runProgram("tessel-cli", {"build"}).exitCode, 2);
    EXPECT_EQ(runProgram("tessel-cli", {"frobnicate", folder}).exitCode, 2);
}

TEST(TesselCli, UsageAndRefusalsComeInTheBuildLanguage) {
    const auto help = runProgram("tessel-cli", {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Help goes to stdout with exit code 0. The unknown-command message goes to stderr, prefixed
    // with the program name and followed by the usage text.
    EXPECT_EQ(help.out, text(kCliUsage));
    const auto unknown = runProgram("tessel-cli", {"frobnicate", "x"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err, "tessel-cli: " + textWith(kCliUnknownCommand, "frobnicate") + "\n" +
                               std::string(text(kCliUsage)));
}
