/*
 * Tests the tip-of-the-day reader and the history behind its back and next buttons. CTipOfTheDay
 * reads tip lines in turn from a text file, wraps to the first tip after the last, and stores its
 * position, the file's time stamp and the start-up box in the settings. A stored position is used
 * again only while the time stamp matches. TipHistory keeps the tips already shown and calls its
 * reader only when moving past the newest one.
 */
#include "editor/app/CTipOfTheDay.h"
#include "editor/app/TipHistory.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/res/Strings.h"
#include "platform/ini/SettingsStore.h"
#include "platform/ui/Prompter.h"
#include "tests/TestPaths.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace quillet;
using platform::ScriptedPrompter;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

class TipOfTheDayTest : public testing::Test {
protected:
    TempDir dir;
    platform::SettingsStore settings{std::string(kAppSettingsKey)};
    std::string tips() const { return dir.str("tips.txt"); }
    // The comment line, the empty line and the lines that start with a tab or a space are not
    // tips, and the last line has no line end, so the file holds three tips.
    void SetUp() override {
        writeFile(dir / "tips.txt", "; comment\r\nFirst tip\r\n\r\n\tindented\r\n leading "
                                    "blank\r\nSecond tip\r\nThird tip");
    }
};

TEST_F(TipOfTheDayTest, ShowsTipLinesInTurnAndWraps) {
    ScriptedPrompter prompter;
    CTipOfTheDay tip(settings, tips());
    ASSERT_TRUE(tip.open(prompter));
    EXPECT_EQ(tip.nextTip(), "First tip");
    EXPECT_EQ(tip.nextTip(), "Second tip");
    EXPECT_EQ(tip.nextTip(), "Third tip");
    EXPECT_EQ(tip.nextTip(), "First tip");
    EXPECT_EQ(prompter.events().size(), 0u);
}

// Even close(false) stores the position, so the second run continues at the second tip.
TEST_F(TipOfTheDayTest, ContinuesWhereTheLastRunStoppedUntilTheFileChanges) {
    ScriptedPrompter prompter;
    {
        CTipOfTheDay tip(settings, tips());
        ASSERT_TRUE(tip.open(prompter));
        EXPECT_EQ(tip.nextTip(), "First tip");
        tip.close(false);
    }
    {
        CTipOfTheDay tip(settings, tips());
        ASSERT_TRUE(tip.open(prompter));
        EXPECT_EQ(tip.nextTip(), "Second tip");
        tip.close(false);
    }
    writeFile(dir / "tips.txt", "New first\nNew second\n");
    // The time stamp is moved 5 seconds on, so the change is seen even where file times are
    // coarse, and the reader starts again at the first tip.
    fs::last_write_time(dir / "tips.txt",
                        fs::last_write_time(dir / "tips.txt") + std::chrono::seconds(5));
    CTipOfTheDay tip(settings, tips());
    ASSERT_TRUE(tip.open(prompter));
    EXPECT_EQ(tip.nextTip(), "New first");
}

// A missing file gives one prompt and an empty tip. A matching time stamp with a negative position
// gives the unreadable-file prompt and a restart at the first tip.
TEST_F(TipOfTheDayTest, MissingFileAndBadPositionAreReported) {
    ScriptedPrompter prompter;
    CTipOfTheDay missing(settings, dir.str("none.txt"));
    EXPECT_FALSE(missing.open(prompter));
    EXPECT_EQ(missing.nextTip(), "");
    ASSERT_EQ(prompter.events().size(), 1u);
    EXPECT_EQ(prompter.events()[0].text, text(kTipsFileMissing));

    settings.writeString(kTipSection, "TimeStamp", modificationTimeText(tips()));
    settings.writeInt(kTipSection, "FilePos", -4);
    CTipOfTheDay tip(settings, tips());
    ASSERT_TRUE(tip.open(prompter));
    ASSERT_EQ(prompter.events().size(), 2u);
    EXPECT_EQ(prompter.events()[1].text, text(kTipsFileUnreadable));
    EXPECT_EQ(tip.nextTip(), "First tip");

    // A position past the end of the file starts again at the first tip.
    settings.writeInt(kTipSection, "FilePos", 1'000'000); // past the end: wraps
    CTipOfTheDay past(settings, tips());
    ASSERT_TRUE(past.open(prompter));
    EXPECT_EQ(past.nextTip(), "First tip");
}

TEST_F(TipOfTheDayTest, AFileWithoutTipsGivesNone) {
    // A file in which every line is skipped gives an empty tip.
    writeFile(dir / "tips.txt", "; only comments\n\n\tand indents\n");
    ScriptedPrompter prompter;
    CTipOfTheDay tip(settings, tips());
    ASSERT_TRUE(tip.open(prompter));
    EXPECT_EQ(tip.nextTip(), "");
}

TEST_F(TipOfTheDayTest, OkStoresTheStartUpBox) {
    ScriptedPrompter prompter;
    // With nothing stored, showsAtStart returns the default it is given.
    EXPECT_TRUE(CTipOfTheDay::showsAtStart(settings, true));
    EXPECT_FALSE(CTipOfTheDay::showsAtStart(settings, false));
    CTipOfTheDay tip(settings, tips());
    ASSERT_TRUE(tip.open(prompter));
    EXPECT_TRUE(tip.showAtStartup());
    tip.setShowAtStartup(false);
    tip.close(false); // Cancel keeps the box as it was
    EXPECT_TRUE(CTipOfTheDay::showsAtStart(settings, true));
    // Only close(true) stores the box; with the box off, the stored StartUp value is 1.
    tip.close(true);
    EXPECT_FALSE(CTipOfTheDay::showsAtStart(settings, true));
    EXPECT_EQ(settings.readInt(kTipSection, "StartUp", -1), 1);
}

// Both languages ship their tips, the same number of them.
TEST(ShippedTips, EachLanguageHasItsDozenTips) {
    // Counts tips by reading until the first tip comes back. The cap of 100 ends the loop if the
    // first tip never returns.
    const auto countTips = [](const std::string& file) {
        TempDir dir;
        platform::SettingsStore settings{std::string(kAppSettingsKey)};
        ScriptedPrompter prompter;
        CTipOfTheDay tip(settings, std::string(QUILLET_SHARE_DIR) + "/quillet/" + file);
        EXPECT_TRUE(tip.open(prompter)) << file;
        const std::string first = tip.nextTip();
        int count = 1;
        while (tip.nextTip() != first && count < 100)
            ++count;
        return count;
    };
    // There are at least 12 English tips, and the German file must have exactly as many.
    const int english = countTips("tips.txt");
    EXPECT_GE(english, 12);
    EXPECT_EQ(countTips("tips_de.txt"), english);
}

// The reader runs only when moving past the newest tip shown. Going back stops at the first tip,
// and going forward again replays "tip 2" from the history, so there have been only two reads
// before "tip 3".
TEST(TipHistory, GoesBackAndForwardBeforeReadingNewTips) {
    int reads = 0;
    TipHistory history([&] { return "tip " + std::to_string(++reads); });
    EXPECT_EQ(history.current(), "");
    EXPECT_FALSE(history.hasPrevious());
    EXPECT_EQ(history.next(), "tip 1");
    EXPECT_EQ(history.next(), "tip 2");
    EXPECT_TRUE(history.hasPrevious());
    EXPECT_EQ(history.previous(), "tip 1");
    EXPECT_EQ(history.previous(), "tip 1") << "nothing before the first";
    EXPECT_FALSE(history.hasPrevious());
    EXPECT_EQ(history.next(), "tip 2") << "shown before, not read again";
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(history.next(), "tip 3");
}

TEST(TipHistory, AFileWithoutTipsLeavesTheTextEmpty) {
    // A reader that returns empty text leaves nothing to go back to.
    TipHistory history([] { return std::string(); });
    EXPECT_EQ(history.next(), "");
    EXPECT_FALSE(history.hasPrevious());
}
