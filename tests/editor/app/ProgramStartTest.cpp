// The programs themselves: "quillet -C" and "quillet-cli create-show" without any display.
#include "editor/model/CShowProject.h"
#include "editor/res/Strings.h"
#include "platform/ui/Prompter.h"
#include "tests/TestPaths.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace quillet;
using testing_support::runProgram;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// Emptying both display variables leaves the child program with neither an X11 nor a Wayland
// display.
const std::map<std::string, std::string> kNoDisplay = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};

// Returns the image file names of a show in list order. "<not a show>" stands in when opening or
// loading fails, so a comparison with the expected names fails and shows why.
std::vector<std::string> imagesOf(const std::string& showPath) {
    CShowProject show;
    platform::ScriptedPrompter prompter;
    std::vector<std::string> names;
    if (!show.openFile(showPath, prompter) || !show.load()) return {"<not a show>"};
    for (std::size_t i = 0; i < show.showList().count(); ++i)
        names.push_back(fs::path(show.showList().at(i)->image).filename().string());
    return names;
}

// The GUI program exists only in builds with the GUI, so the tests that start it skip without it.
bool haveQuillet() {
    return fs::exists(fs::path(QUILLET_BIN_DIR) / "quillet");
}

} // namespace

class ProgramStartTest : public testing::Test {
protected:
    TempDir dir;
    // Four pictures with mixed-case extensions, plus a text file and a picture in a subfolder; the
    // expected shows hold only the four top-level pictures.
    void SetUp() override {
        for (const char* name :
             {"zebra.jpg", "Apple.PNG", "mango.gif", "banana.JPG", "notes.txt", "inner/deep.jpg"})
            writeFile(dir / "pics" / name, "image bytes");
    }
};

TEST_F(ProgramStartTest, QuilletCreatesTheShowAndEndsWithoutADisplay) {
    if (!haveQuillet()) GTEST_SKIP() << "quillet is built only with the GUI";
    const auto result = runProgram("quillet", {"-C", dir.str("pics/show.ini")}, kNoDisplay);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The name order ignores case: "Apple" comes before "banana", although 'A' and 'b' sort the
    // other way as plain bytes.
    EXPECT_EQ(imagesOf(dir.str("pics/show.ini")),
              (std::vector<std::string>{"Apple.PNG", "banana.JPG", "mango.gif", "zebra.jpg"}));
    // The start recorded the program in the settings of this test's XDG_CONFIG_HOME.
    const std::string settings = testing_support::readFile(dir / ".config/Maruvo/Quillet V3.ini");
    EXPECT_NE(settings.find("VERSION=0320"), std::string::npos) << settings;
}

// Without a display only -C runs to its end; -N writes its show before the window is needed,
// and every start that needs the window ends with the reason instead of an abort.
TEST_F(ProgramStartTest, QuilletSwitchesWithoutAWindow) {
    if (!haveQuillet()) GTEST_SKIP() << "quillet is built only with the GUI";
    // -C without a path is a usage error, exit code 2.
    auto result = runProgram("quillet", {"-C"}, kNoDisplay);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(text(kQuilletUsage)), std::string::npos) << result.err;

    // -N writes its show and only then fails for lack of a display, with exit code 1 and the
    // needs-display message; the show still holds all four pictures.
    result = runProgram("quillet", {"-N" + dir.str("pics/new.ini")}, kNoDisplay);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find(text(kQuilletNeedsDisplay)), std::string::npos) << result.err;
    EXPECT_EQ(imagesOf(dir.str("pics/new.ini")).size(), 4u);

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{dir.str("pics/new.ini")},
          std::vector<std::string>{"-F", "[4]" + dir.str("pics")}}) {
        result = runProgram("quillet", args, kNoDisplay);
        EXPECT_EQ(result.exitCode, 1) << args.front();
        EXPECT_NE(result.err.find(text(kQuilletNeedsDisplay)), std::string::npos) << result.err;
    }

    // -C into a folder that does not exist fails with exit code 1.
    result = runProgram("quillet", {"-C", dir.str("missing/show.ini")}, kNoDisplay);
    EXPECT_EQ(result.exitCode, 1);
}

TEST_F(ProgramStartTest, CliCreateShowDoesWhatTheSwitchDoes) {
    auto result = runProgram("quillet-cli", {"create-show", dir.str("pics/show.ini")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(imagesOf(dir.str("pics/show.ini")),
              (std::vector<std::string>{"Apple.PNG", "banana.JPG", "mango.gif", "zebra.jpg"}));

    // The CLI uses the same exit codes as the switch: 2 with no path, 1 when the show cannot be
    // written.
    result = runProgram("quillet-cli", {"create-show"});
    EXPECT_EQ(result.exitCode, 2);
    result = runProgram("quillet-cli", {"create-show", dir.str("missing/show.ini")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(textWith(kShowNotSaved, "")), std::string::npos) << result.err;
}
