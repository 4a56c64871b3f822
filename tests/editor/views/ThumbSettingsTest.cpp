// The thumbnail size setting as the settings dialog reads and writes it.
#include "editor/views/ThumbSettings.h"

#include "editor/files/AppSettingsNames.h"
#include "platform/ini/SettingsStore.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <optional>

using namespace quillet;

// Each case writes THUMB_SIZE or deletes it before loading, so one store goes through a missing
// key, valid indexes and out-of-range ones. For example, 5 and -1 both load as index 0 with a 100
// cell, the same as no key.
TEST(ThumbSettingsValues, StoredIndexGivesTheCellSize) {
    testing_support::TempDir dir;
    platform::SettingsStore settings{std::string(kAppSettingsKey)};
    struct Case {
        std::optional<int> stored;
        int index;
        int cell;
    };
    const Case cases[] = {
        {std::nullopt, 0, 100}, {2, 2, 200}, {4, 4, 300}, {5, 0, 100}, {-1, 0, 100}};
    for (const Case& c : cases) {
        if (c.stored)
            ASSERT_TRUE(settings.writeInt(kSettingsSection, "THUMB_SIZE", *c.stored));
        else
            settings.deleteValue(kSettingsSection, "THUMB_SIZE");
        const ThumbSettings values = ThumbSettings::load(settings);
        EXPECT_EQ(values.sizeIndex, c.index);
        EXPECT_EQ(values.cellSize(), c.cell);
    }
}

// Storing the loaded value back reports false and leaves the key unwritten. A different index, 3,
// reports true and is then read back from the store.
TEST(ThumbSettingsValues, OnlyAnotherChoiceIsWritten) {
    testing_support::TempDir dir;
    platform::SettingsStore settings{std::string(kAppSettingsKey)};
    const ThumbSettings before = ThumbSettings::load(settings);
    EXPECT_FALSE(before.storeIfChanged(before, settings));
    EXPECT_FALSE(settings.hasValue(kSettingsSection, "THUMB_SIZE"));
    ThumbSettings chosen;
    chosen.sizeIndex = 3;
    EXPECT_TRUE(chosen.storeIfChanged(before, settings));
    EXPECT_EQ(settings.readInt(kSettingsSection, "THUMB_SIZE", -1), 3);
}
