/*
 * Tests the application object against a prefix laid out in a temporary folder. It covers the
 * settings and paths recorded at start, the image folder kept from one run to the next, how the
 * player program is found, the current folder, the user settings file, the name proposed from the
 * last recent show, and shows made from a folder of pictures. Each test builds its own CQuilletApp
 * on a program path under prefix/bin, and the other folders are derived from that path. Settings
 * are read back through a second application object, so a check sees the stored values and not the
 * first object's copy.
 */
#include "editor/app/CQuilletApp.h"
#include "editor/app/ShowCreation.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/model/CShowProject.h"
#include "editor/res/Strings.h"
#include "platform/ui/Prompter.h"
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace quillet;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

// The program sits in prefix/bin, so its data folder is expected at prefix/share/quillet.
class QuilletAppTest : public testing::Test {
protected:
    TempDir dir;
    std::string programPath() const { return dir.str("prefix/bin/quillet"); }
    // Builds a new application for each read and returns "<missing>" for a name that was never
    // written.
    std::string setting(const char* name) const {
        return CQuilletApp(programPath())
            .settings()
            .readString(kSettingsSection, name, "<missing>");
    }
};

TEST_F(QuilletAppTest, StartRecordsVersionAndPaths) {
    CQuilletApp app(programPath());
    // The build text "Quillet 3.20" gives the short version "0320", and the file version pads each
    // of its parts to two digits.
    EXPECT_EQ(app.fileVersion(), "032000");
    EXPECT_EQ(app.buildText(), "Quillet 3.20");
    EXPECT_EQ(app.shortVersion(), "0320");
    EXPECT_EQ(app.programFolder(), dir.str("prefix/bin"));
    EXPECT_EQ(app.dataFolder(), dir.str("prefix/share/quillet"));
    EXPECT_EQ(app.helpPagePath("index.htm"), dir.str("prefix/share/quillet/help/index.htm"));
    // Builds whose language is 'G' use the German tips file; every other build uses tips.txt.
    EXPECT_EQ(app.tipsFile(), dir.str(buildLanguage() == 'G' ? "prefix/share/quillet/tips_de.txt"
                                                             : "prefix/share/quillet/tips.txt"));
    // A start with no arguments writes the version and paths checked below. The player path is
    // recorded beside the program even though no player file exists there yet.
    app.start({});
    EXPECT_FALSE(app.operatingSystemText().empty());

    EXPECT_EQ(setting("VERSION"), "0320");
    EXPECT_EQ(setting("APP_PATH"), dir.str("prefix/bin"));
    EXPECT_EQ(setting("QU_APP_PATHNAME"), programPath());
    EXPECT_EQ(setting("OV_APP_PATHNAME"), dir.str("prefix/bin/orvane"));
    EXPECT_EQ(setting("HELP_FILE"), dir.str("prefix/share/quillet/help"));
}

// Only a normal start and exit keep the image folder. A folder window starts in its own folder,
// and its change of folder is not kept for the next start.
TEST_F(QuilletAppTest, ImageFolderIsKeptFromExitToStartButNotByAFolderWindow) {
    fs::create_directories(dir / "pics");
    fs::create_directories(dir / "other");
    {
        CQuilletApp app(programPath());
        app.start({});
        EXPECT_EQ(app.imageFolder(), "");
        app.setImageFolder(dir.str("pics"));
        app.exit();
    }
    {
        CQuilletApp window(programPath());
        window.start({"-F", "[2]" + dir.str("other")});
        EXPECT_TRUE(window.folderWindowMode());
        EXPECT_EQ(window.folderWindowNumber(), 2);
        EXPECT_EQ(window.imageFolder(), dir.str("other"));
        // In folder-window mode the other arguments are not read as options.
        EXPECT_EQ(window.commandLine().option(), ""); // a folder window takes no options
        window.setImageFolder(dir.str("elsewhere"));
        window.exit();
    }
    CQuilletApp next(programPath());
    next.start({});
    EXPECT_EQ(next.imageFolder(), dir.str("pics"));
}

// Three invalid folder-window switches: a folder that does not exist, the number 0, and a number
// without brackets. Each one falls back to a normal start with number 0.
TEST_F(QuilletAppTest, AnInvalidFolderWindowSwitchStartsNormally) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-F", "[3]" + dir.str("missing")},
          {"-F", "[0]" + dir.str()},
          {"-F", "3" + dir.str()}}) {
        CQuilletApp app(programPath());
        app.start(args);
        EXPECT_FALSE(app.folderWindowMode()) << args[1];
        EXPECT_EQ(app.folderWindowNumber(), 0);
    }
    CQuilletApp app(programPath());
    // After such starts, an ordinary switch is still read as usual.
    app.start({"-C", dir.str("show.ini")});
    EXPECT_EQ(app.commandLine().option(), "C");
    EXPECT_EQ(app.commandLine().optionPath(), dir.str("show.ini"));
}

// A recorded player that exists is preferred. If the recorded path is gone, the player beside the
// program is used and recorded again. With no player anywhere the result is empty.
TEST_F(QuilletAppTest, PlayerPathPrefersTheRecordedPlayerThenTheOneBesideTheProgram) {
    CQuilletApp app(programPath());
    app.start({});
    EXPECT_FALSE(app.playerPath().has_value());

    writeFile(dir / "prefix/bin/orvane", "player");
    EXPECT_EQ(app.playerPath(), dir.str("prefix/bin/orvane"));

    writeFile(dir / "players/orvane.exe", "another player");
    app.settings().writeString(kSettingsSection, "OV_APP_PATHNAME", dir.str("players/orvane.exe"));
    EXPECT_EQ(app.playerPath(), dir.str("players/orvane.exe"));

    app.settings().writeString(kSettingsSection, "OV_APP_PATHNAME", dir.str("gone/orvane"));
    EXPECT_EQ(app.playerPath(), dir.str("prefix/bin/orvane"));
    EXPECT_EQ(setting("OV_APP_PATHNAME"), dir.str("prefix/bin/orvane")); // recorded again
}

// Beside the program, "orvane" comes first, then "Orvane.exe", then "ORVANE.EXE". The recorded
// path is cleared before each check, because a recorded path that exists would otherwise win.
TEST_F(QuilletAppTest, PlayerBesideTheProgramIsOursFirstThenTheWindowsOneInAnyCase) {
    CQuilletApp app(programPath());
    writeFile(dir / "prefix/bin/ORVANE.EXE", "windows player");
    app.start({});
    EXPECT_EQ(setting("OV_APP_PATHNAME"), dir.str("prefix/bin/ORVANE.EXE")); // recorded at start
    app.settings().writeString(kSettingsSection, "OV_APP_PATHNAME", "");
    EXPECT_EQ(app.playerPath(), dir.str("prefix/bin/ORVANE.EXE"));

    writeFile(dir / "prefix/bin/Orvane.exe", "the usual name");
    app.settings().writeString(kSettingsSection, "OV_APP_PATHNAME", "");
    EXPECT_EQ(app.playerPath(), dir.str("prefix/bin/Orvane.exe"));

    writeFile(dir / "prefix/bin/orvane", "our player");
    app.settings().writeString(kSettingsSection, "OV_APP_PATHNAME", "");
    EXPECT_EQ(app.playerPath(), dir.str("prefix/bin/orvane"));
    EXPECT_EQ(setting("OV_APP_PATHNAME"), dir.str("prefix/bin/orvane"));
}

// With no image folder the current folder is HOME. With an image folder it is that folder. In show
// mode it is the show's folder, unless the show is untitled (empty folder), when the image folder
// is used again.
TEST_F(QuilletAppTest, CurrentFolderFallsBackToTheHomeFolder) {
    CQuilletApp app(programPath());
    const char* realHome = std::getenv("HOME");
    const std::string savedHome = realHome ? realHome : "";
    ::setenv("HOME", dir.str("home").c_str(), 1);
    EXPECT_EQ(app.currentFolder("/shows/trip"), dir.str("home"));
    ::setenv("HOME", savedHome.c_str(), 1);
    app.setImageFolder("/pics");
    EXPECT_EQ(app.currentFolder("/shows/trip"), "/pics");
    app.setShowMode(true);
    EXPECT_EQ(app.currentFolder("/shows/trip"), "/shows/trip");
    EXPECT_EQ(app.currentFolder(""), "/pics"); // an untitled show has no folder
}

// The default location is under XDG_DATA_HOME. A recorded folder gets "User.ini" joined with a
// backslash, the separator used in the folder it was given.
TEST_F(QuilletAppTest, UserSettingsLocation) {
    CQuilletApp app(programPath());
    UserSettingsLocation location = app.userSettingsLocation();
    const std::string data = dir.str(".local-share"); // XDG_DATA_HOME of the test
    EXPECT_EQ(location.folder, data + "/quillet/Settings");
    EXPECT_EQ(location.file, data + "/quillet/Settings/User.ini");

    app.settings().writeString(kSettingsSection, "USER_SETTIMGS", "C:\\Prog\\Settings");
    location = app.userSettingsLocation();
    EXPECT_EQ(location.file, "C:\\Prog\\Settings\\User.ini");
}

// Creating user settings replaces any older file with an empty show of version 032000 and skin 4,
// and records the folder. A failing call returns a message and keeps the earlier record.
TEST_F(QuilletAppTest, UserSettingsCommandWritesNewShowValues) {
    fs::create_directories(dir / "presets");
    writeFile(dir / "presets/User.ini", "old content");
    CQuilletApp app(programPath());
    ASSERT_TRUE(app.createUserSettings(dir.str("presets")));
    EXPECT_EQ(setting("USER_SETTIMGS"), dir.str("presets"));
    EXPECT_EQ(app.userSettingsLocation().file, dir.str("presets/User.ini"));

    CShowProject presets;
    platform::ScriptedPrompter prompter;
    ASSERT_TRUE(presets.openFile(dir.str("presets/User.ini"), prompter));
    ASSERT_TRUE(presets.load());
    EXPECT_EQ(presets.versionText(), "032000");
    EXPECT_EQ(presets.showList().count(), 0u);
    EXPECT_EQ(presets.settings().skin, 4);

    const platform::Result missing = app.createUserSettings(dir.str("missing"));
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.message().empty());
    EXPECT_EQ(setting("USER_SETTIMGS"), dir.str("presets")); // unchanged
}

TEST_F(QuilletAppTest, LastRecentShowProposesItsNameInItsOwnFolder) {
    struct Case {
        const char* last;
        const char* folder;
        const char* proposed;
        bool hasShow;
    };
    // The folder comparison ignores case and a trailing separator, but a folder must match in
    // full, so "/home/u/show" does not match "/home/u/shows". The proposed name is cut at the
    // first dot after the first character: "Trip.ini.bak" gives "Trip" and ".ini" stays as it is.
    // A show in another folder proposes "Show" and gives no path.
    const Case cases[] = {
        {"", "C:\\Shows", "Show", false},
        {"C:\\Shows\\Trip.INI", "c:\\shows", "Trip", true},
        {"C:\\Shows\\Trip.INI", "C:\\Other", "Show", false},
        {"C:\\Shows\\Trip.ini.bak", "C:\\Shows", "Trip", true},
        {"/home/u/shows/Summer 2024.ini", "/home/u/shows", "Summer 2024", true},
        {"/home/u/shows/Summer.ini", "/home/u/shows/", "Summer", true},
        {"/home/u/shows/.ini", "/home/u/shows", ".ini", true}, // only after the first character
        {"/home/u/shows/a.ini", "/home/u/show", "Show", false},
    };
    CQuilletApp app(programPath());
    for (const Case& c : cases) {
        app.setLastRecentShow(c.last);
        const LastRecentShow last = app.lastRecentShow(c.folder);
        EXPECT_EQ(last.proposedName, c.proposed) << c.last;
        EXPECT_EQ(last.showPath.has_value(), c.hasShow) << c.last;
        if (c.hasShow) {
            EXPECT_EQ(*last.showPath, c.last);
        }
    }
}

TEST_F(QuilletAppTest, ShowFromFolderListsItsImagesInNameOrder) {
    // Only the pictures directly in the folder become items; the text file, the video and the
    // picture in the subfolder are left out.
    for (const char* name : {"b.JPG", "a.jpg", "C.png", "notes.txt", "sub/x.jpg", "clip.avi"})
        writeFile(dir / "trip" / name, "x");
    writeFile(dir / "trip/show.ini", "an older file that is replaced");

    ASSERT_TRUE(createShowFromFolder(dir.str("trip/show.ini"), "032000"));

    CShowProject show;
    platform::ScriptedPrompter prompter;
    ASSERT_TRUE(show.openFile(dir.str("trip/show.ini"), prompter));
    ASSERT_TRUE(show.load());
    ASSERT_EQ(show.showList().count(), 3u);
    // Sorted without regard to case: a, b, C. Each item holds the full image path, sound class
    // 'A', no sound, no info and no fade-in.
    const char* expected[] = {"a.jpg", "b.JPG", "C.png"};
    for (std::size_t i = 0; i < 3; ++i) {
        const CShowItem& entry = *show.showList().at(i);
        EXPECT_EQ(entry.image, dir.str("trip/") + expected[i]);
        EXPECT_EQ(entry.soundClass, 'A');
        EXPECT_EQ(entry.sound, "");
        EXPECT_EQ(entry.info, "");
        EXPECT_EQ(entry.fadeIn, 0);
    }
    EXPECT_EQ(show.settings().skin, 4);

    // A folder that does not exist gives a failing result that carries a message.
    const platform::Result missing = createShowFromFolder(dir.str("missing/show.ini"), "032000");
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.message().empty());
}

// A stop requested before the call makes it report a cancellation and write no file at all.
TEST_F(QuilletAppTest, AStoppedShowCreationWritesNothing) {
    writeFile(dir / "trip/a.jpg", "x");
    std::stop_source stop;
    stop.request_stop();
    const platform::Result created =
        createShowFromFolder(dir.str("trip/show.ini"), "032000", {stop.get_token(), {}});
    EXPECT_TRUE(created.wasCancelled());
    EXPECT_FALSE(std::filesystem::exists(dir / "trip/show.ini"));
}
