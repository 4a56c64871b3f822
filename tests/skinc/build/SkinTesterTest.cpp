/*
 * Exercises starting a skin for testing. testSkin looks for a player in the project folder first;
 * failing that, it finds an installed one through the editor's settings keys and copies it into
 * the project folder. It then hands the player to a PlayerStarter with /T, using the project
 * folder as the working folder. RecordingStarter stands in for launching, and ScriptedPrompter
 * collects the messages shown to the user. The help folder and page lookups, the choice of running
 * a player through wine, and the detached starter are tested too.
 */
#include "skinc/build/SkinTester.h"
#include "skinc/build/EditorSettings.h"
#include "skinc/res/Strings.h"

#include "platform/ini/SettingsStore.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace tessel;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Records each start request instead of running anything and always reports success, leaving the
// error text untouched.
class RecordingStarter : public PlayerStarter {
public:
    bool start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingFolder, std::string*) override {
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

// Writes one value into the Settings section under the given key; a failing ASSERT here ends only
// this helper, not the calling test.
void editorSetting(const std::string& key, const std::string& name, const std::string& value) {
    ASSERT_TRUE(platform::SettingsStore(key).writeString("Settings", name, value));
}

class SkinTesterTest : public ::testing::Test {
protected:
    // Each test begins with an empty project folder and an installed player file outside it.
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
    // The version check is never reached when the project folder already has a player, which the
    // untouched file and the lack of prompts confirm.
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
    // The test expects the V9 and V7 keys to be passed over and V4 to win with 320, so V3 is never
    // reached.
    editorSetting("Quillet V9", "VERSION", "32"); // too short: skipped
    editorSetting("Quillet V9", "OV_APP_PATHNAME", installedPlayer());
    editorSetting("Quillet V7", "VERSION", "330"); // player file missing: skipped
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

TEST_F(SkinTesterTest, ThePlayerBesideTheEditorIsFoundWhenTheRecordedOneIsGone) {
    writeFile(dir / "editor/bin/ORVANE.EXE", "a windows player in another case");
    // A leading zero still reads as 320.
    editorSetting("Quillet V9", "VERSION", "0320");
    // The recorded path is missing, so the player is looked for in APP_PATH, where a name
    // differing only in case is accepted until the exact name appears.
    editorSetting("Quillet V9", "OV_APP_PATHNAME",
                  (dir / "editor/bin/orvane").string()); // not there
    editorSetting("Quillet V9", "APP_PATH", (dir / "editor/bin").string());
    auto found = findInstalledPlayer();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, (dir / "editor/bin/ORVANE.EXE").string());

    writeFile(dir / "editor/bin/orvane", "our player");
    found = findInstalledPlayer();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, (dir / "editor/bin/orvane").string());
    EXPECT_EQ(found->version, 320);

    // The copy carries the player's permissions, so the copied native player still runs.
    ::chmod((dir / "editor/bin/orvane").c_str(), 0755);
    EXPECT_TRUE(testSkin(project, prompter, starter));
    EXPECT_EQ(readFile(playerInProject()), "our player");
    struct stat copied {};
    ASSERT_EQ(::stat(playerInProject().c_str(), &copied), 0);
    EXPECT_TRUE(copied.st_mode & S_IXUSR);
}

TEST_F(SkinTesterTest, AnInterruptedPlayerCopyLeavesNoPlayerBehind) {
    writeFile(dir / "installed" / "Orvane.exe", std::string(200000, 'p'));
    editorSetting("Quillet V9", "VERSION", "0320");
    editorSetting("Quillet V9", "OV_APP_PATHNAME", installedPlayer());
    // Lowers the file size limit to 100000 bytes so that copying the 200000-byte player fails
    // partway. SIGXFSZ is ignored so the write fails with an error instead of the signal ending
    // the test process. Both are restored before any check.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 100000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool started = testSkin(project, prompter, starter);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(started);
    EXPECT_TRUE(starter.starts.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir / "project"))
        << "no truncated player for the next test";
    // With the limit restored, a second attempt copies the whole player, so the failed attempt
    // left nothing that would be taken for a usable player.
    EXPECT_TRUE(testSkin(project, prompter, starter)) << "the next test copies it whole";
    EXPECT_EQ(readFile(playerInProject()), std::string(200000, 'p'));
}

TEST_F(SkinTesterTest, OurPlayerInTheProjectFolderComesFirst) {
    writeFile(dir / "project" / "Orvane.exe", "a windows player");
    // When both names are present, the file named orvane is started rather than Orvane.exe.
    writeFile(dir / "project" / "orvane", "our player");
    EXPECT_TRUE(testSkin(project, prompter, starter));
    ASSERT_EQ(starter.starts.size(), 1u);
    EXPECT_EQ(starter.starts[0].program, (dir / "project" / "orvane").string());
}

TEST_F(SkinTesterTest, MissingOrTooOldPlayerIsReported) {
    EXPECT_FALSE(testSkin(project, prompter, starter));
    ASSERT_EQ(prompter.events().size(), 1u);
    EXPECT_EQ(prompter.events()[0].text, text(kPlayerCannotBeCopied));

    // Version 209 is refused as too old, so the prompt shows that message first and then the same
    // could-not-copy message as with no key at all.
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

TEST_F(SkinTesterTest, HelpFolderIsTheOneTheEditorWrites) {
    // The editor writes its installed help folder as HELP_FILE; the first key with the value
    // decides, and only a folder that exists counts.
    EXPECT_FALSE(findHelpFolder());
    std::filesystem::create_directories(dir / "help");
    // V6 names a folder that doesn't exist and V3 an existing one; the test expects V6 to decide,
    // so nothing is found until V8 is set.
    editorSetting("Quillet V6", "HELP_FILE", (dir / "missing").string());
    editorSetting("Quillet V3", "HELP_FILE", (dir / "help").string());
    EXPECT_FALSE(findHelpFolder()) << "the first key with the value decides";
    editorSetting("Quillet V8", "HELP_FILE", (dir / "help").string());
    EXPECT_EQ(findHelpFolder(), (dir / "help").string());
}

TEST_F(SkinTesterTest, HelpPageFromTheEditorsFolderElseTheInstalledOne) {
    std::filesystem::create_directories(dir / "help");
    writeFile(dir / "help" / "skinc_bg.htm", "<html></html>");
    editorSetting("Quillet V3", "HELP_FILE", (dir / "help").string());
    writeFile(dir / "installed" / "skinc_bg.htm", "<html></html>");
    writeFile(dir / "installed" / "skinc_logo.htm", "<html></html>");
    const std::string installed = dir.str("installed");
    EXPECT_EQ(findHelpPage("skinc_bg.htm", installed), (dir / "help" / "skinc_bg.htm").string());

    // A page the editor's folder lacks comes from the help folder installed beside Tessel.
    EXPECT_EQ(findHelpPage("skinc_logo.htm", installed),
              (dir / "installed" / "skinc_logo.htm").string());

    // Empty names, parent references, absolute paths and missing pages all give nothing.
    for (const char* notAPage : {"", "..", "../help/skinc_bg.htm", "/etc/passwd", "missing.htm"})
        EXPECT_FALSE(findHelpPage(notAPage, installed)) << notAPage;
}

TEST(PlayerStarter, OnlyAWindowsPlayerGoesThroughWine) {
    TempDir dir;
    // PATH is replaced by a folder holding only a fake wine script, so wine is found there; the
    // saved value is put back at the end.
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    std::filesystem::create_directories(dir / "bin");
    ::setenv("PATH", (dir / "bin").c_str(), 1);
    // A minimal DOS and PE header: MZ at the start, the offset 0x40 stored at 0x3C, and the PE
    // signature at 0x40.
    std::string windows(0x80, '\0');
    windows.replace(0, 2, "MZ");
    windows[0x3C] = 0x40;
    windows.replace(0x40, 4, std::string("PE\0\0", 4));
    writeFile(dir / "skins/Orvane.EXE", windows);
    // A shell script under a name differing only in case must run directly, without wine.
    writeFile(dir / "skins/Orvane.exe", "#!/bin/sh\n"); // our own player under the copied name
    writeFile(dir / "bin/wine", "#!/bin/sh\n");
    ::chmod((dir / "bin/wine").c_str(), 0755);
    const std::string skins = (dir / "skins").string();
    EXPECT_EQ(commandFor(skins + "/Orvane.EXE", {"/T"}),
              (std::vector<std::string>{(dir / "bin/wine").string(), skins + "/Orvane.EXE", "/T"}));
    EXPECT_EQ(commandFor(skins + "/Orvane.exe", {"/T"}),
              (std::vector<std::string>{skins + "/Orvane.exe", "/T"}));
    ::setenv("PATH", savedPath.c_str(), 1);
}

TEST(PlayerStarter, StartsDetachedInTheWorkingFolderAndReportsFailures) {
    TempDir dir;
    std::filesystem::create_directories(dir / "work");
    // The script writes its first argument to a temporary file and renames it, so started.txt
    // appears only once it is complete; the relative names put both files in the working folder.
    writeFile(dir / "player",
              "#!/bin/sh\necho \"$1\" > started.tmp && mv started.tmp started.txt\n");
    ::chmod((dir / "player").c_str(), 0755);
    DetachedPlayerStarter starter;
    std::string error;
    ASSERT_TRUE(starter.start((dir / "player").string(), {"/T"}, (dir / "work").string(), &error))
        << error;
    ASSERT_TRUE(testing_support::waitForFile(dir / "work" / "started.txt"));
    EXPECT_EQ(readFile(dir / "work" / "started.txt"), "/T\n");

    // Starting a program that doesn't exist fails, and the error text names the path.
    EXPECT_FALSE(
        starter.start((dir / "no-player").string(), {"/T"}, (dir / "work").string(), &error));
    EXPECT_NE(error.find("no-player"), std::string::npos);
}
