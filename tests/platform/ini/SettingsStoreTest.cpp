#include "platform/ini/SettingsStore.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::SettingsStore;

TEST(SettingsStore, ValuesOfEveryKindWithDefaults) {
    testing_support::TempDir dir;
    SettingsStore store("Quillet V3");
    EXPECT_EQ(store.filePath(), dir / ".config/Maruvo/Quillet V3.ini");
    EXPECT_EQ(store.readInt("SETTINGS", "SHOWMODE", 7), 7);
    EXPECT_EQ(store.readString("SETTINGS", "Folder", "none"), "none");
    EXPECT_FALSE(store.readBinary("SETTINGS", "Placement"));

    ASSERT_TRUE(store.writeInt("SETTINGS", "SHOWMODE", -3));
    ASSERT_TRUE(store.writeString("SETTINGS", "Folder", "/home/u/Bilder \xC3\xA4"));
    ASSERT_TRUE(store.writeBinary("Window", "Placement", {0x00, 0xAB, 0xFF}));
    EXPECT_EQ(store.readInt("settings", "showmode", 0), -3);
    EXPECT_EQ(store.readString("SETTINGS", "FOLDER", ""), "/home/u/Bilder \xC3\xA4");
    EXPECT_EQ(store.readBinary("window", "placement"), (std::vector<std::uint8_t>{0x00, 0xAB, 0xFF}));
    EXPECT_TRUE(store.hasValue("SETTINGS", "Folder"));
    ASSERT_TRUE(store.deleteValue("SETTINGS", "Folder"));
    EXPECT_FALSE(store.hasValue("SETTINGS", "Folder"));

    // Key names compare without regard to case: another spelling reaches the same file.
    EXPECT_EQ(SettingsStore("quillet v3").readInt("SETTINGS", "SHOWMODE", 0), -3);
}

TEST(SettingsStore, TwoProcessesWritingAtOnceLoseNothing) {
    testing_support::TempDir dir;
    constexpr int kWrites = 150;
    const auto writer = [](const char* prefix) {
        SettingsStore store("Shared");
        for (int i = 0; i < kWrites; ++i)
            if (!store.writeInt("SETTINGS", prefix + std::to_string(i), i)) std::_Exit(1);
        std::_Exit(0);
    };
    const pid_t first = ::fork();
    if (first == 0) writer("a");
    const pid_t second = ::fork();
    if (second == 0) writer("b");
    int status1 = 0, status2 = 0;
    ::waitpid(first, &status1, 0);
    ::waitpid(second, &status2, 0);
    ASSERT_TRUE(WIFEXITED(status1) && WEXITSTATUS(status1) == 0);
    ASSERT_TRUE(WIFEXITED(status2) && WEXITSTATUS(status2) == 0);

    SettingsStore store("Shared");
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(store.readInt("SETTINGS", "a" + std::to_string(i), -1), i);
        EXPECT_EQ(store.readInt("SETTINGS", "b" + std::to_string(i), -1), i);
    }
}
