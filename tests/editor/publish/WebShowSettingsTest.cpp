// The WEBSHOW settings: defaults, and all values written together.
#include "editor/publish/WebShowSettings.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/model/ShowConstants.h"
#include "platform/ini/SettingsStore.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace quillet;

// An empty store yields these defaults, and the last check shows that reading leaves the store
// untouched instead of writing the defaults back.
TEST(WebShowSettings, DefaultsWhenNothingIsStored) {
    testing_support::TempDir dir;
    platform::SettingsStore store{std::string(kAppSettingsKey)};
    const WebShowSettings s = readWebShowSettings(store);
    EXPECT_EQ(s.folder, "");
    EXPECT_EQ(s.home, kSystemWebAddress);
    EXPECT_EQ(s.backgroundImage, "");
    EXPECT_FALSE(s.useBackgroundImage);
    EXPECT_EQ(s.backgroundColour, 0u);
    EXPECT_EQ(s.frameWidth, 20);
    EXPECT_EQ(s.frameColour, 16777215u);
    EXPECT_EQ(s.copyright, "Copyright (c) John Doe");
    EXPECT_EQ(s.titleImage, "");
    EXPECT_EQ(s.showTitle, "Show Title");
    EXPECT_FALSE(store.hasValue(kWebShowSection, "FOLDER")) << "reading writes nothing";
}

// Each of the ten fields gets a non-default value, so a field that the write or the read skipped
// would come back as its default and fail.
TEST(WebShowSettings, WrittenInTheirOrderAndReadBack) {
    testing_support::TempDir dir;
    platform::SettingsStore store{std::string(kAppSettingsKey)};
    WebShowSettings s;
    s.folder = "/web";
    s.home = "../index.htm";
    s.backgroundImage = "/art/paper.gif";
    s.useBackgroundImage = true;
    s.backgroundColour = 0x00FF8040;
    s.frameWidth = 7;
    s.frameColour = 0x123456;
    s.copyright = "(c) me";
    s.titleImage = "/art/title.jpg";
    s.showTitle = "Trip";
    // ASSERT rather than EXPECT: if the write fails, the read-back below would compare nothing
    // meaningful.
    ASSERT_TRUE(writeWebShowSettings(store, s));
    const WebShowSettings back = readWebShowSettings(store);
    EXPECT_EQ(back.folder, s.folder);
    EXPECT_EQ(back.home, s.home);
    EXPECT_EQ(back.backgroundImage, s.backgroundImage);
    EXPECT_TRUE(back.useBackgroundImage);
    EXPECT_EQ(back.backgroundColour, s.backgroundColour);
    EXPECT_EQ(back.frameWidth, 7);
    EXPECT_EQ(back.frameColour, s.frameColour);
    EXPECT_EQ(back.copyright, s.copyright);
    EXPECT_EQ(back.titleImage, s.titleImage);
    EXPECT_EQ(back.showTitle, s.showTitle);
    // effectiveBackgroundImage gives the path only while useBackgroundImage is set, and clearing
    // the flag yields an empty string though backgroundImage still holds the path.
    EXPECT_EQ(effectiveBackgroundImage(back), "/art/paper.gif");
    s.useBackgroundImage = false;
    EXPECT_EQ(effectiveBackgroundImage(s), "");

    const std::string file = testing_support::readFile(store.filePath());
    // Position of "KEY=" in the raw file text, so the order checks compare where the keys were
    // written and not only their values; a missing key gives npos, the largest size_t.
    const auto at = [&](const char* key) { return file.find(std::string(key) + "="); };
    EXPECT_LT(at("FOLDER"), at("HOME"));
    EXPECT_LT(at("HOME"), at("BGIMAGE"));
    EXPECT_LT(at("FRAMECOLOR"), at("COPYRIGHT"));
    EXPECT_LT(at("TITLEIMAGE"), at("SHOWTITLE"));
}
