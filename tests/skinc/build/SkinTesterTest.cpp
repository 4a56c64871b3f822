#include "skinc/build/SkinTester.h"
#include "skinc/build/EditorSettings.h"
#include "skinc/res/Strings.h"

#include "platform/ini/SettingsStore.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>

using namespace tessel;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

class RecordingStarter : public PlayerStarter {
public:
    bool start(const std::string& program, const std::vector<std::string>& arguments, const std::string& workingFolder,
               std::string*) override {
        starts.push_back({program, arguments, workingFolder});
        return true;
    }
    struct Start {
        std::string program;
        std::vector<std::string> arguments;
        std::string workingFolder;
    };
    std::vector<Start> starts;
};

void editorSetting(const std::string& key, const std::string& name, const std::string& value) {
    ASSERT_TRUE(platform::SettingsStore(key).writeString("Settings", name, value));
}

class SkinTesterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "project");
        project.folder = (dir / "project").string();
        writeFile(dir / "installed" / "Orvane.exe", "the installed player");
    }
    std::string installedPlayer() const { return (dir / "installed" / "Orvane.exe").string(); }
    std::string playerInProject() const { return (dir / "project" / "Orvane.exe").string(); }

    TempDir dir;
    CSkinProject project;
    RecordingStarter starter;
    platform::ScriptedPrompter prompter;
};

} // namespace

TEST_F(SkinTesterTest, PlayerInTheProjectFolderIsStartedWithoutLookingFurther) {
    writeFile(dir / "project" / "Orvane.exe", "player here");
    editorSetting("Quillet V9", "VERSION", "100"); // would be too old if it were consulted
    editorSetting("Quillet V9", "OV_APP_PATHNAME", installedPlayer());
    EXPECT_TRUE(testSkin(project, prompter, starter));
    EXPECT_TRUE(prompter.events().empty());
    ASSERT_EQ(starter.starts.size(), 1u);
    EXPECT_EQ(starter.starts[0].program, playerInProject());
    EXPECT_EQ(starter.starts[0].arguments, std::vector<std::string>{"/T"});
    EXPECT_EQ(starter.starts[0].workingFolder, project.folder);
    EXPECT_EQ(readFile(playerInProject()), "player here");
}

TEST_F(SkinTesterTest, InstalledPlayerIsCopiedFromTheFirstUsableEditorKey) {
    editorSetting("Quillet V9", "VERSION", "32");                // too short: skipped
    editorSetting("Quillet V9", "OV_APP_PATHNAME", installedPlayer());
    editorSetting("Quillet V7", "VERSION", "330");               // player file missing: skipped
    editorSetting("Quillet V7", "OV_APP_PATHNAME", (dir / "gone.exe").string());
    editorSetting("Quillet V4", "VERSION", "320");
    editorSetting("Quillet V4", "OV_APP_PATHNAME", installedPlayer());
    editorSetting("Quillet V3", "VERSION", "100");
    editorSetting("Quillet V3", "OV_APP_PATHNAME", installedPlayer());

    const auto found = findInstalledPlayer();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->version, 320);
    EXPECT_TRUE(testSkin(project, prompter, starter));
    EXPECT_EQ(readFile(playerInProject()), "the installed player");
    ASSERT_EQ(starter.starts.size(), 1u);
}

TEST_F(SkinTesterTest, MissingOrTooOldPlayerIsReported) {
    EXPECT_FALSE(testSkin(project, prompter, starter));
    ASSERT_EQ(prompter.events().size(), 1u);
    EXPECT_EQ(prompter.events()[0].text, text(kPlayerCannotBeCopied));

    editorSetting("Quillet V5", "VERSION", "209");
    editorSetting("Quillet V5", "OV_APP_PATHNAME", installedPlayer());
    platform::ScriptedPrompter old;
    EXPECT_FALSE(testSkin(project, old, starter));
    ASSERT_EQ(old.events().size(), 2u);
    EXPECT_EQ(old.events()[0].text, text(kPlayerTooOld));
    EXPECT_EQ(old.events()[1].text, text(kPlayerCannotBeCopied));
    EXPECT_FALSE(std::filesystem::exists(playerInProject()));
    EXPECT_TRUE(starter.starts.empty());
}

TEST_F(SkinTesterTest, HelpFileComesFromTheFirstKeyThatHasIt) {
    EXPECT_FALSE(findHelpFile());
    writeFile(dir / "help.chm", "help");
    editorSetting("Quillet V6", "HELP_FILE", (dir / "missing.chm").string());
    editorSetting("Quillet V3", "HELP_FILE", (dir / "help.chm").string());
    EXPECT_FALSE(findHelpFile()) << "the first key with the value decides";
    editorSetting("Quillet V8", "HELP_FILE", (dir / "help.chm").string());
    EXPECT_EQ(findHelpFile(), (dir / "help.chm").string());
}

TEST(PlayerStarter, WindowsPlayerGoesThroughWineWhenInstalled) {
    TempDir dir;
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", dir.str().c_str(), 1);
    EXPECT_EQ(commandFor("/skins/Orvane.exe", {"/T"}), (std::vector<std::string>{"/skins/Orvane.exe", "/T"}));
    writeFile(dir / "wine", "#!/bin/sh\n");
    ::chmod((dir / "wine").c_str(), 0755);
    EXPECT_EQ(commandFor("/skins/Orvane.EXE", {"/T"}),
              (std::vector<std::string>{(dir / "wine").string(), "/skins/Orvane.EXE", "/T"}));
    EXPECT_EQ(commandFor("/skins/orvane", {"/T"}), (std::vector<std::string>{"/skins/orvane", "/T"}));
    ::setenv("PATH", savedPath.c_str(), 1);
}

TEST(PlayerStarter, StartsDetachedInTheWorkingFolderAndReportsFailures) {
    TempDir dir;
    std::filesystem::create_directories(dir / "work");
    writeFile(dir / "player", "#!/bin/sh\necho \"$1\" > started.tmp && mv started.tmp started.txt\n");
    ::chmod((dir / "player").c_str(), 0755);
    DetachedPlayerStarter starter;
    std::string error;
    ASSERT_TRUE(starter.start((dir / "player").string(), {"/T"}, (dir / "work").string(), &error)) << error;
    for (int i = 0; i < 200 && !std::filesystem::exists(dir / "work" / "started.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(readFile(dir / "work" / "started.txt"), "/T\n");

    EXPECT_FALSE(starter.start((dir / "no-player").string(), {"/T"}, (dir / "work").string(), &error));
    EXPECT_NE(error.find("no-player"), std::string::npos);
}
