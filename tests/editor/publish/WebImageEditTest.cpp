// The Edit button of the picture size page.
#include "editor/publish/WebImageEdit.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/res/Strings.h"
#include "platform/ini/SettingsStore.h"

#include "tests/editor/publish/RecordingLauncher.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace quillet;

// Checked in order: NoEditor when GRAPHICED is unset or names a missing file; NoImage for an empty
// or missing image path, without any start; Started passes the web folder joined with the relative
// path as one argument, space included; StartFailed fills the message with the editor and the
// launcher's reason.
TEST(WebImageEdit, StartsTheGraphicsEditorWithTheImageAsOneArgument) {
    testing_support::TempDir dir;
    platform::SettingsStore settings{std::string(kAppSettingsKey)};
    publish_test::RecordingLauncher launcher;
    testing_support::writeFile(dir / "web" / "image" / "my beach.jpg", "x");

    EXPECT_EQ(editWebImage(settings, dir.str("web"), "image/my beach.jpg", launcher),
              WebImageEditOutcome::NoEditor);
    settings.writeString(kSettingsSection, "GRAPHICED", dir.str("gone/gimp"));
    EXPECT_EQ(editWebImage(settings, dir.str("web"), "image/my beach.jpg", launcher),
              WebImageEditOutcome::NoEditor);

    testing_support::writeFile(dir / "bin" / "gimp", "");
    settings.writeString(kSettingsSection, "GRAPHICED", dir.str("bin/gimp"));
    EXPECT_EQ(editWebImage(settings, dir.str("web"), "", launcher), WebImageEditOutcome::NoImage);
    EXPECT_EQ(editWebImage(settings, dir.str("web"), "image/gone.jpg", launcher),
              WebImageEditOutcome::NoImage);
    EXPECT_TRUE(launcher.starts.empty());

    EXPECT_EQ(editWebImage(settings, dir.str("web"), "image/my beach.jpg", launcher),
              WebImageEditOutcome::Started);
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].program, dir.str("bin/gimp"));
    EXPECT_EQ(launcher.starts[0].arguments,
              (std::vector<std::string>{dir.str("web/image/my beach.jpg")}));

    // A start that fails says so, with the editor and the reason.
    launcher.startError = "Permission denied";
    std::string message;
    EXPECT_EQ(editWebImage(settings, dir.str("web"), "image/my beach.jpg", launcher, &message),
              WebImageEditOutcome::StartFailed);
    EXPECT_EQ(message,
              textWith(kGraphicEditorStartFailed, {dir.str("bin/gimp"), "Permission denied"}));
}
