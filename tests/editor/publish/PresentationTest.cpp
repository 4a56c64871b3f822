// Presenting with the player: the three argument vectors and which player is started.
#include "editor/publish/Presentation.h"
#include "editor/app/CQuilletApp.h"
#include "editor/files/AppSettingsNames.h"
#include "platform/system/Launcher.h"

#include "tests/editor/publish/RecordingLauncher.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace quillet;
using Args = std::vector<std::string>;
using publish_test::RecordingLauncher;

namespace {

// Writes a player file and an empty program file in bin and starts the app from bin/quillet, so
// with no player recorded the one beside the program is found; dir is declared first because app's
// path is built from it.
class PresentationTest : public ::testing::Test {
protected:
    PresentationTest() {
        testing_support::writeFile(dir / "bin" / "orvane", "#!/bin/sh\n");
        testing_support::writeFile(dir / "bin" / "quillet", "");
    }
    testing_support::TempDir dir;
    CQuilletApp app{dir.str("bin/quillet")};
    RecordingLauncher launcher;
};

} // namespace

// Spaces and quotes stay inside the single path argument. The three vectors spell their flags in
// different case, and each spelling is pinned exactly.
TEST(PresentationArguments, PathsStayOneArgumentWhateverTheyHold) {
    EXPECT_EQ(showPresentationArguments("/shows/My \"Trip\".ini"),
              (Args{"/view", "/shows/My \"Trip\".ini"}));
    EXPECT_EQ(currentFolderPresentationArguments("/photos/2007"),
              (Args{"/AUTOEXIT", "/FOLDER", "/photos/2007"}));
    EXPECT_EQ(folderPresentationArguments("/home/u/My Photos"),
              (Args{"/Autoexit", "/folder", "/home/u/My Photos"}));
}

TEST_F(PresentationTest, ShowModeSavesThenPresentsTheShowFile) {
    int saves = 0;
    // The save callback runs once, and the path it returns is what the player gets after /view.
    PresentCurrentRequest request{true, true, dir.str("shows"), [&] {
                                      ++saves;
                                      return dir.str("shows/Trip.ini");
                                  }};
    EXPECT_TRUE(presentCurrent(app, request, launcher));
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].program, dir.str("bin/orvane"));
    EXPECT_EQ(launcher.starts[0].arguments, (Args{"/view", dir.str("shows/Trip.ini")}));
}

TEST_F(PresentationTest, BrowserModePresentsTheImageFolder) {
    app.setImageFolder("/photos/2007");
    // With no save callback, the app's image folder is presented.
    PresentCurrentRequest request{false, false, "", nullptr};
    EXPECT_TRUE(presentCurrent(app, request, launcher));
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].arguments, (Args{"/AUTOEXIT", "/FOLDER", "/photos/2007"}));
}

TEST_F(PresentationTest, RecordedPlayerThatIsGoneFallsBackForCurrentButNotForFolder) {
    // A recorded player path that no longer exists: presentCurrent falls back to the player beside
    // the program, while presentFolder starts the recorded path as it is.
    app.settings().writeString(kSettingsSection, "OV_APP_PATHNAME", dir.str("deleted/orvane"));
    app.setImageFolder("/photos");
    EXPECT_TRUE(presentCurrent(app, {false, false, "", nullptr}, launcher));
    EXPECT_EQ(launcher.starts.back().program, dir.str("bin/orvane"));

    // The setting is written again, so this half does not depend on what presentCurrent left in
    // the settings.
    app.settings().writeString(kSettingsSection, "OV_APP_PATHNAME", dir.str("deleted/orvane"));
    EXPECT_TRUE(presentFolder(app.settings(), "/home/u/My Photos", launcher));
    EXPECT_EQ(launcher.starts.back().program, dir.str("deleted/orvane"));
    EXPECT_EQ(launcher.starts.back().arguments,
              (Args{"/Autoexit", "/folder", "/home/u/My Photos"}));
}

TEST_F(PresentationTest, NoPlayerStartsNothing) {
    std::filesystem::remove(dir / "bin" / "orvane");
    int saves = 0;
    // The callback would give a non-empty name if called, so saves staying 0 shows the player is
    // looked for before anything is saved.
    EXPECT_FALSE(
        presentCurrent(app, {true, true, "", [&] { return std::string(++saves, 'x'); }}, launcher));
    EXPECT_EQ(saves, 0) << "nothing is saved for a player that is not there";
    EXPECT_FALSE(presentFolder(app.settings(), "/photos", launcher));
    EXPECT_TRUE(launcher.starts.empty());
}

// A show whose save was cancelled (Save As of a never-saved show) or failed is not presented:
// the player would get "Untitled.ini" or a file that is not the show.
TEST_F(PresentationTest, AShowThatWasNotSavedIsNotPresented) {
    const PresentCurrentRequest request{
        true, true, "", []() -> std::optional<std::string> { return std::nullopt; }};
    EXPECT_FALSE(presentCurrent(app, request, launcher));
    EXPECT_TRUE(launcher.starts.empty());
}
