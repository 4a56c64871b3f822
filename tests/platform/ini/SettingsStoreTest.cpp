/*
 * Checks a settings store that keeps each named store as an INI file in a fixed place inside the
 * temporary directory. Single reads and writes go to that file directly, and section and key names
 * match without regard to case. A snapshot is a copy read once that does not follow later changes.
 * A transaction collects changes and writes them in one commit, merged into whatever the file
 * holds at that moment. Forked processes writing the same file check that concurrent writes and
 * commits lose no value.
 */
#include "platform/ini/SettingsStore.h"

#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::SettingsStore;

// While nothing is stored, each read returns its default, and readBinary returns an empty
// optional.
TEST(SettingsStore, ValuesOfEveryKindWithDefaults) {
    testing_support::TempDir dir;
    SettingsStore store("Quillet V3");
    EXPECT_EQ(store.filePath(), dir / ".config/Maruvo/Quillet V3.ini");
    EXPECT_EQ(store.readInt("SETTINGS", "SHOWMODE", 7), 7);
    EXPECT_EQ(store.readString("SETTINGS", "Folder", "none"), "none");
    EXPECT_FALSE(store.readBinary("SETTINGS", "Placement"));

    ASSERT_TRUE(store.writeInt("SETTINGS", "SHOWMODE", -3));
    ASSERT_TRUE(store.writeString("SETTINGS", "Folder", "/home/u/Bilder \xC3\xA4"));
    // The binary value contains 0x00 and 0xFF bytes and is read back with other casing of section
    // and key.
    ASSERT_TRUE(store.writeBinary("Window", "Placement", {0x00, 0xAB, 0xFF}));
    EXPECT_EQ(store.readInt("settings", "showmode", 0), -3);
    EXPECT_EQ(store.readString("SETTINGS", "FOLDER", ""), "/home/u/Bilder \xC3\xA4");
    EXPECT_EQ(store.readBinary("window", "placement"),
              (std::vector<std::uint8_t>{0x00, 0xAB, 0xFF}));
    EXPECT_TRUE(store.hasValue("SETTINGS", "Folder"));
    ASSERT_TRUE(store.deleteValue("SETTINGS", "Folder"));
    EXPECT_FALSE(store.hasValue("SETTINGS", "Folder"));

    // Key names compare without regard to case: another spelling reaches the same file.
    EXPECT_EQ(SettingsStore("quillet v3").readInt("SETTINGS", "SHOWMODE", 0), -3);
}

// Two forked processes each write 150 keys with separate writeInt calls. A key lost because one
// process overwrote the file without the other's changes would read back as -1.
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
    // The writer never returns, so only the parent reaches the second fork.
    if (first == 0) writer("a");
    const pid_t second = ::fork();
    if (second == 0) writer("b");
    int status1 = 0, status2 = 0;
    ::waitpid(first, &status1, 0);
    ::waitpid(second, &status2, 0);
    // Both children must have exited normally with status 0, meaning every write reported success.
    ASSERT_TRUE(WIFEXITED(status1) && WEXITSTATUS(status1) == 0);
    ASSERT_TRUE(WIFEXITED(status2) && WEXITSTATUS(status2) == 0);

    SettingsStore store("Shared");
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(store.readInt("SETTINGS", "a" + std::to_string(i), -1), i);
        EXPECT_EQ(store.readInt("SETTINGS", "b" + std::to_string(i), -1), i);
    }
}

// Writing SHOWMODE twice under different casing counts once, with the last value. The transaction
// therefore holds 4 entries: SHOWMODE, Title, Placement and the delete of GONE.
TEST(SettingsStore, ASnapshotIsReadOnceAndATransactionWritesOnce) {
    testing_support::TempDir dir;
    SettingsStore store("Quillet V3");
    ASSERT_TRUE(store.writeInt("SETTINGS", "SHOWMODE", 1));
    ASSERT_TRUE(store.writeString("SETTINGS", "Gone", "soon"));

    const platform::SettingsSnapshot before = store.snapshot();
    platform::SettingsTransaction dialog;
    dialog.writeInt("SETTINGS", "SHOWMODE", 2);
    dialog.writeInt("settings", "showmode", 3); // the control changed again: the last counts
    dialog.writeString("Window", "Title", "\xC3\x84nderung");
    dialog.writeBinary("Window", "Placement", {0x01, 0xFE});
    dialog.deleteValue("SETTINGS", "GONE");
    EXPECT_EQ(dialog.size(), 4u);
    EXPECT_EQ(store.readInt("SETTINGS", "SHOWMODE", 0), 1); // nothing written before the commit
    ASSERT_TRUE(store.commit(dialog));

    // The snapshot taken before the commit still shows SHOWMODE 1 and Gone.
    EXPECT_EQ(before.readInt("SETTINGS", "SHOWMODE", 0), 1); // the snapshot stays as read
    EXPECT_TRUE(before.hasValue("SETTINGS", "Gone"));
    const platform::SettingsSnapshot after = store.snapshot();
    EXPECT_EQ(after.readInt("SETTINGS", "SHOWMODE", 0), 3);
    EXPECT_EQ(after.readString("WINDOW", "TITLE", ""), "\xC3\x84nderung");
    EXPECT_EQ(after.readBinary("Window", "Placement"), (std::vector<std::uint8_t>{0x01, 0xFE}));
    EXPECT_FALSE(after.hasValue("SETTINGS", "Gone"));
}

// Committing an empty transaction succeeds without creating the file.
TEST(SettingsStore, AnEmptyTransactionWritesNothing) {
    testing_support::TempDir dir;
    SettingsStore store("Untouched");
    EXPECT_TRUE(store.commit(platform::SettingsTransaction{}));
    EXPECT_FALSE(std::filesystem::exists(store.filePath()));
}

// Both transactions are built from snapshots taken before either commit. The second commit must
// merge into the file as it is now, not write back its own old view, so both A and B end up as 1.
TEST(SettingsStore, ACommitKeepsWhatOthersWroteSinceItsSnapshot) {
    testing_support::TempDir dir;
    SettingsStore first("Shared");
    SettingsStore second("Shared");
    ASSERT_TRUE(first.writeInt("SETTINGS", "A", 0));
    ASSERT_TRUE(first.writeInt("SETTINGS", "B", 0));
    // Two dialogs open on the same values, each changes its own.
    const platform::SettingsSnapshot seenByFirst = first.snapshot();
    const platform::SettingsSnapshot seenBySecond = second.snapshot();
    platform::SettingsTransaction changeA;
    changeA.writeInt("SETTINGS", "A", seenByFirst.readInt("SETTINGS", "A", 0) + 1);
    platform::SettingsTransaction changeB;
    changeB.writeInt("SETTINGS", "B", seenBySecond.readInt("SETTINGS", "B", 0) + 1);
    ASSERT_TRUE(first.commit(changeA));
    ASSERT_TRUE(second.commit(changeB));
    EXPECT_EQ(first.readInt("SETTINGS", "A", -1), 1);
    EXPECT_EQ(first.readInt("SETTINGS", "B", -1), 1);
}

// Each process makes 40 commits of 5 keys. Key number i holds its commit index i / 5; for example,
// a7 holds 1 and a199 holds 39.
TEST(SettingsStore, TwoProcessesCommittingAtOnceLoseNothing) {
    testing_support::TempDir dir;
    constexpr int kCommits = 40;
    constexpr int kValuesPerCommit = 5;
    const auto committer = [](const char* prefix) {
        SettingsStore store("Shared");
        for (int c = 0; c < kCommits; ++c) {
            platform::SettingsTransaction transaction;
            for (int v = 0; v < kValuesPerCommit; ++v)
                transaction.writeInt("SETTINGS", prefix + std::to_string(c * kValuesPerCommit + v),
                                     c);
            if (!store.commit(transaction)) std::_Exit(1);
        }
        std::_Exit(0);
    };
    const pid_t first = ::fork();
    if (first == 0) committer("a");
    const pid_t second = ::fork();
    if (second == 0) committer("b");
    int status1 = 0, status2 = 0;
    ::waitpid(first, &status1, 0);
    ::waitpid(second, &status2, 0);
    ASSERT_TRUE(WIFEXITED(status1) && WEXITSTATUS(status1) == 0);
    ASSERT_TRUE(WIFEXITED(status2) && WEXITSTATUS(status2) == 0);

    const platform::SettingsSnapshot all = SettingsStore("Shared").snapshot();
    for (int i = 0; i < kCommits * kValuesPerCommit; ++i) {
        EXPECT_EQ(all.readInt("SETTINGS", "a" + std::to_string(i), -1), i / kValuesPerCommit);
        EXPECT_EQ(all.readInt("SETTINGS", "b" + std::to_string(i), -1), i / kValuesPerCommit);
    }
}
