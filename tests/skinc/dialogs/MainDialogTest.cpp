// The main dialog's rules: pictures of the button controls, help pages, and the build on a
// worker that hands its result back.
#include "skinc/dialogs/MainDialog.h"
#include "skinc/dialogs/FolderCreation.h"
#include "skinc/dialogs/HelpPages.h"
#include "skinc/res/Strings.h"

#include "platform/text/Paths.h"

#include "tests/skinc/build/SkinBuildFixture.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <future>

using namespace tessel;
using platform::ScriptedPrompter;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Fails every program start, and records and succeeds every document open, so the test can see
// which help page was opened.
class RecordingLauncher : public platform::Launcher {
public:
    bool startProgram(const std::string&, const std::vector<std::string>&, const std::string&,
                      std::string*) override {
        return false;
    }
    bool openDocument(const std::string& target, std::string*) override {
        opened.push_back(target);
        return true;
    }
    std::vector<std::string> opened;
};

} // namespace

// The main window's button shows the project's idle image only when the button has its own design
// and the file exists in the project folder. Otherwise the path is empty, meaning the built-in
// picture.
TEST(MainDialog, ButtonControlsShowTheProjectsIdleImageOnlyForOwnDesign) {
    TempDir dir;
    CSkinProject project;
    project.folder = dir.str();
    writeFile(dir / "next_i.bmp", "idle");
    project.buttons[3].idleImage = "next_i.bmp";
    EXPECT_EQ(buttonPicture(project, 3), "") << "design 0 shows the built-in picture";
    project.buttons[3].design = 1;
    EXPECT_EQ(buttonPicture(project, 3), (dir / "next_i.bmp").string());
    project.buttons[3].idleImage = "gone.bmp";
    EXPECT_EQ(buttonPicture(project, 3), "");

    // Nine controls, each naming the button it shows and a caption.
    ASSERT_EQ(mainButtonControls().size(), 9u);
    EXPECT_EQ(mainButtonControls()[6].button, 6u);
    EXPECT_EQ(mainButtonControls()[6].caption, "_");
    EXPECT_EQ(mainButtonControls()[7].caption, "[M]");
}

// The page is looked up in quillet/help beside the given tessel folder, not inside it. A missing
// page gives one message with the file name, and the launcher is not called.
TEST(HelpPages, InstalledPagesOpenOthersAreReported) {
    TempDir dir;
    // Tessel's pages live in the help folder installed for both programs: <share>/quillet/help.
    writeFile(dir / "quillet" / "help" / "skinc_bg.htm", "<html></html>");
    RecordingLauncher launcher;
    ScriptedPrompter prompter;
    EXPECT_TRUE(help::openPage(help::kBackgroundPage, dir / "tessel", launcher, prompter));
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0], (dir / "quillet" / "help" / "skinc_bg.htm").string());
    EXPECT_FALSE(help::openPage(help::kLogoPage, dir / "tessel", launcher, prompter));
    ASSERT_EQ(prompter.messageCount(), 1u);
    EXPECT_EQ(prompter.events()[0].text, textWith(kHelpPageMissing, "skinc_logo.htm"));
    EXPECT_EQ(launcher.opened.size(), 1u);
}

using BuildWorkerTest = tessel::testing::SkinBuildTest;

// The worker builds a copy of the project and hands a BuildResult to the callback. The promise
// lets the test wait for that callback, and wait() ends the worker afterwards. The owner's project
// changes only through applyBuildResult, which sets compiled and clears modified here.
TEST_F(BuildWorkerTest, BuildsASnapshotAndHandsTheFlagsBack) {
    project.modified = true;
    ScriptedPrompter prompter;
    std::promise<BuildResult> finished;
    BuildWorker worker;
    worker.start(project, prompter, false, environment(),
                 [&](BuildResult r) { finished.set_value(r); });
    const BuildResult result = finished.get_future().get();
    worker.wait();
    EXPECT_TRUE(result.outcome.ok());
    EXPECT_TRUE(result.compiled);
    EXPECT_FALSE(result.modified);
    EXPECT_FALSE(project.compiled) << "the worker never touches the owner's project";
    applyBuildResult(project, result);
    EXPECT_TRUE(project.compiled);
    EXPECT_FALSE(project.modified);
    ASSERT_EQ(prompter.messageCount(), 1u);
    EXPECT_EQ(prompter.events()[0].text, text(kCompiledSuccessfully));
    EXPECT_EQ(resource("BACKGROUND_1_1"), "image back.bmp");
}

// A failed build reports its message through the prompter before the callback runs. Applying the
// result clears compiled even though it was set before.
TEST_F(BuildWorkerTest, AFailedBuildClearsTheCompiledFlag) {
    project.compiled = true;
    project.backgroundFile = "missing.bmp";
    ScriptedPrompter prompter;
    std::promise<BuildResult> finished;
    BuildWorker worker;
    worker.start(project, prompter, true, environment(),
                 [&](BuildResult r) { finished.set_value(r); });
    const BuildResult result = finished.get_future().get();
    EXPECT_TRUE(result.outcome.failed());
    ASSERT_EQ(prompter.messageCount(), 1u)
        << "the failure is told before the result is handed back";
    EXPECT_EQ(prompter.events()[0].text, result.outcome.message());
    applyBuildResult(project, result);
    EXPECT_FALSE(project.compiled);
}

// createFolderIn returns the new folder's path, and also the path of an existing folder. Empty,
// dot or dot-dot names, or names with either slash, are refused with the invalid-name reason. So
// is a name taken by a file.
TEST(FolderCreation, ANewFolderInsideTheSelectedOne) {
    TempDir dir;
    std::string error;
    EXPECT_EQ(createFolderIn(dir.str(), "my skin", &error), (dir / "my skin").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "my skin"));
    EXPECT_EQ(createFolderIn(dir.str(), "my skin", &error), (dir / "my skin").string())
        << "exists: selected";
    for (const char* bad : {"", ".", "..", "../out", "a/b", "a\\b"}) {
        EXPECT_EQ(createFolderIn(dir.str(), bad, &error), std::nullopt) << bad;
        EXPECT_EQ(error,
                  textWithAll(kFolderCannotBeCreated, {platform::joinPath(dir.str(), bad),
                                                       std::string(text(kFolderNameInvalid))}))
            << bad;
    }
    writeFile(dir / "file", "x");
    EXPECT_EQ(createFolderIn(dir.str(), "file", &error), std::nullopt);
    // The button is disabled for the one-character path and enabled for the longer one.
    EXPECT_FALSE(createFolderEnabled("/a"));
    EXPECT_TRUE(createFolderEnabled("/ab"));
}
