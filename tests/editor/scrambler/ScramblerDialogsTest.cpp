/*
 * Tests the logic behind the scramble and descramble dialogs without a window: openScramblerDialog
 * picks the starting folder and direction, scramblerDialogOk runs the OK steps in order (notes on
 * first use, secret checks, then a re-entry of the secrets when scrambling), and
 * runScramblerCommand does the work and reports it. Every message goes through a ScriptedPrompter
 * that replays queued answers and records what was shown, and the dialog's callbacks are hooks
 * that log help pages and return a scripted re-entry. The settings store carries state between
 * steps: SCRAMBLE_ACTIVE marks the notes as read and SCRAMBLE_FOLDER remembers the folder.
 */
#include "editor/scrambler/ScramblerDialogs.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/res/Strings.h"
#include "platform/ini/SettingsStore.h"
#include "platform/ui/Prompter.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace quillet;
using platform::Answer;
using platform::ScriptedPrompter;
using testing_support::TempDir;
using testing_support::writeFile;

class ScramblerDialogTest : public testing::Test {
protected:
    TempDir dir;
    platform::SettingsStore settings{std::string(kAppSettingsKey)};
    ScriptedPrompter prompter;
    std::vector<std::string> helpPages;
    // What the re-entry hook returns; an empty optional stands for Cancel.
    std::optional<ReEntryData> reEntryAnswer;
    // The data the dialog offered for re-entry, left empty when re-entry never happened.
    std::optional<ReEntryData> reEntryOffered;
    // The first hook opens a help page, and the second asks for the secrets again.
    ScramblerDialogHooks hooks{
        [this](std::string_view page) { helpPages.emplace_back(page); },
        [this](const ReEntryData& initial) {
            reEntryOffered = initial;
            return reEntryAnswer;
        },
    };

    // With SCRAMBLE_ACTIVE set, OK skips the notes step and goes straight to the checks.
    void notesAlreadyRead() { settings.writeString(kSettingsSection, "SCRAMBLE_ACTIVE", "YES"); }
    // Valid secrets: a key and a password that are long enough and differ from each other.
    ScramblerDialogData filled(int direction, bool withPassword) {
        ScramblerDialogData data;
        data.folder = dir.str("pics");
        data.direction = direction;
        data.key = "non-public";
        data.withPassword = withPassword;
        data.password = "public pw";
        return data;
    }
};

// The folder comes from SCRAMBLE_FOLDER if stored, else the folder passed in, else $HOME, else
// "/"; the direction is 1 for descramble and 0 for scramble, and the key starts empty.
TEST_F(ScramblerDialogTest, OpensWithTheLastFolderAndTheCommandsDirection) {
    const char* home = std::getenv("HOME");
    EXPECT_EQ(openScramblerDialog(settings, kScrambleCommand).folder, home ? home : "/");
    // Before the first use the folder the window shows is the one meant.
    EXPECT_EQ(openScramblerDialog(settings, kScrambleCommand, "/shown").folder, "/shown");
    settings.writeString(kSettingsSection, "SCRAMBLE_FOLDER", "/pics");
    EXPECT_EQ(openScramblerDialog(settings, kScrambleCommand, "/shown").folder, "/pics");
    const ScramblerDialogData data = openScramblerDialog(settings, kDescrambleCommand);
    EXPECT_EQ(data.folder, "/pics");
    EXPECT_EQ(data.direction, 1);
    EXPECT_TRUE(data.key.empty());
    EXPECT_FALSE(passwordEditEnabled(data));
    EXPECT_EQ(openScramblerDialog(settings, kScrambleCommand).direction, 0);
}

// Without SCRAMBLE_ACTIVE, OK first shows the read-notes prompt, and its Ok opens the help page
// and records the flag, but the dialog stays open and only the next OK reaches re-entry.
TEST_F(ScramblerDialogTest, TheFirstOkOnlyShowsTheNotes) {
    ScramblerDialogData data = filled(0, false);
    prompter.queue(Answer::Ok);
    EXPECT_EQ(scramblerDialogOk(data, settings, prompter, hooks), DialogOutcome::StayOpen);
    ASSERT_EQ(prompter.events().size(), 1u);
    EXPECT_EQ(prompter.events()[0].text, text(kScrambleReadNotesFirst));
    EXPECT_EQ(helpPages, std::vector<std::string>{"qu_scramble.htm"});
    EXPECT_EQ(settings.readString(kSettingsSection, "SCRAMBLE_ACTIVE", ""), "YES");
    EXPECT_FALSE(reEntryOffered.has_value());

    reEntryAnswer = ReEntryData{"non-public", "", false};
    EXPECT_EQ(scramblerDialogOk(data, settings, prompter, hooks), DialogOutcome::Ok);
}

// Cancel on the notes prompt ends the dialog without opening help or recording the flag, so the
// notes come again on the next OK.
TEST_F(ScramblerDialogTest, CancellingTheNotesCancelsTheDialog) {
    ScramblerDialogData data = filled(0, false);
    prompter.queue(Answer::Cancel);
    EXPECT_EQ(scramblerDialogOk(data, settings, prompter, hooks), DialogOutcome::Cancel);
    EXPECT_TRUE(helpPages.empty());
    EXPECT_EQ(settings.readString(kSettingsSection, "SCRAMBLE_ACTIVE", "NO"), "NO");
}

// secretsRefusal gives the refusal message, and OK must show that same message and stay open; keys
// are measured in characters, so five accented letters meet the minimum of five, and 100
// characters exceed the maximum.
TEST_F(ScramblerDialogTest, RefusesShortKeysAndWeakPasswords) {
    notesAlreadyRead();
    struct Case {
        int direction;
        const char* key;
        bool withPassword;
        const char* password;
        const char* message; // nullptr: accepted
    };
    const std::string longKey(100, 'k');
    const Case cases[] = {
        {0, "abcd", false, "", text(kScrambleKeyTooShort).data()},
        {1, "abcd", false, "", text(kScrambleKeyTooShort).data()},
        {0, "abcde", true, "abcde", text(kScramblePasswordEqualsKey).data()},
        // Only the first 16 characters of a password count: this one is the key when used.
        {0, "abcdefghijklmnop", true, "abcdefghijklmnopZ", text(kScramblePasswordEqualsKey).data()},
        {0, "abcdefghijklmnopq", true, "abcdefghijklmnopq",
         text(kScramblePasswordEqualsKey).data()},
        {0, "abcde", true, "pw", text(kScramblePasswordTooShort).data()},
        {0, "abcde", false, "pw", nullptr}, // the box is off: the password does not count
        {1, "abcde", true, "pw", nullptr},  // descrambling checks only the key
        {0, "äöüßé", false, "", nullptr},   // five characters, more bytes
        {0, longKey.c_str(), false, "", text(kScrambleKeyTooLong).data()},
    };
    for (const Case& c : cases) {
        const auto refusal = secretsRefusal(c.direction, c.key, c.withPassword, c.password);
        if (!c.message) {
            EXPECT_FALSE(refusal.has_value()) << c.key;
            continue;
        }
        ASSERT_TRUE(refusal.has_value()) << c.key;
        EXPECT_EQ(*refusal, c.message);

        ScramblerDialogData data = filled(c.direction, c.withPassword);
        data.key = c.key;
        data.password = c.password;
        // Each refused case must add exactly one prompt.
        const std::size_t before = prompter.events().size();
        EXPECT_EQ(scramblerDialogOk(data, settings, prompter, hooks), DialogOutcome::StayOpen);
        ASSERT_EQ(prompter.events().size(), before + 1);
        EXPECT_EQ(prompter.events().back().text, c.message);
    }
    // No refused secret reached the re-entry step.
    EXPECT_FALSE(reEntryOffered.has_value());
}

// Descrambling closes at once without re-entry, and the folder is stored for the next opening.
TEST_F(ScramblerDialogTest, DescramblingClosesWithoutReEntry) {
    notesAlreadyRead();
    ScramblerDialogData data = filled(1, false);
    EXPECT_EQ(scramblerDialogOk(data, settings, prompter, hooks), DialogOutcome::Ok);
    EXPECT_FALSE(reEntryOffered.has_value());
    EXPECT_EQ(settings.readString(kSettingsSection, "SCRAMBLE_FOLDER", ""), dir.str("pics"));
}

// Re-entry compares case and spaces exactly and is offered with an empty key, with the password
// field on only when the box is; a mismatch shows kPasswordsDiffer and keeps the dialog open.
TEST_F(ScramblerDialogTest, ReEntryMustRepeatBothSecretsExactly) {
    notesAlreadyRead();
    struct Case {
        bool withPassword;
        ReEntryData again;
        DialogOutcome outcome;
    };
    const Case cases[] = {
        {true, {"non-public", "public pw", true}, DialogOutcome::Ok},
        {true, {"non-public", "Public pw", true}, DialogOutcome::StayOpen},
        {true, {"non-public ", "public pw", true}, DialogOutcome::StayOpen},
        {false, {"non-public", "", false}, DialogOutcome::Ok}, // box off: empty matches
        {false, {"Non-public", "", false}, DialogOutcome::StayOpen},
    };
    for (const Case& c : cases) {
        ScramblerDialogData data = filled(0, c.withPassword);
        reEntryAnswer = c.again;
        const std::size_t before = prompter.events().size();
        EXPECT_EQ(scramblerDialogOk(data, settings, prompter, hooks), c.outcome) << c.again.key;
        ASSERT_TRUE(reEntryOffered.has_value());
        EXPECT_EQ(reEntryOffered->passwordEnabled, c.withPassword);
        EXPECT_TRUE(reEntryOffered->key.empty());
        if (!c.withPassword) {
            EXPECT_EQ(data.password, ""); // emptied with the box off
        }
        if (c.outcome == DialogOutcome::StayOpen) {
            ASSERT_EQ(prompter.events().size(), before + 1);
            EXPECT_EQ(prompter.events().back().text, text(kPasswordsDiffer));
        }
    }
    ScramblerDialogData data = filled(0, true);
    reEntryAnswer.reset(); // Cancel in the re-entry dialog
    EXPECT_EQ(scramblerDialogOk(data, settings, prompter, hooks), DialogOutcome::StayOpen);
}

// imagePasswordOk keeps the first 16 characters, counting characters rather than bytes, so 18
// accented characters become 16.
TEST(ImagePasswordDialog, CutsToSixteenCharacters) {
    ImagePasswordData data;
    EXPECT_EQ(data.label, text(kPasswordLabel));
    data.password = "0123456789abcdefXYZ";
    imagePasswordOk(data);
    EXPECT_EQ(data.password, "0123456789abcdef");
    data.password = "äöüäöüäöüäöüäöüäöü"; // 18 characters
    imagePasswordOk(data);
    EXPECT_EQ(data.password, "äöüäöüäöüäöüäöüä");
}

// Scrambling two images returns 2 and shows the count in an OK/Cancel prompt; descrambling with
// the wrong password shows one failure message and then a count of 0.
TEST_F(ScramblerDialogTest, TheCommandReportsTheCountAndAStoppingFailure) {
    writeFile(dir / "pics/a.jpg", std::string(100, 'a'));
    writeFile(dir / "pics/b.gif", std::string(10, 'b'));
    ScramblerDialogData data = filled(0, true);
    EXPECT_EQ(runScramblerCommand(data, prompter), 2);
    ASSERT_EQ(prompter.events().size(), 1u);
    EXPECT_EQ(prompter.events()[0].text, textWith(kFilesScrambled, "2"));
    EXPECT_EQ(prompter.events()[0].kind, ScriptedPrompter::Kind::OkCancel);

    data.direction = 1;
    data.password = "wrong one";
    EXPECT_EQ(runScramblerCommand(data, prompter), 0);
    ASSERT_EQ(prompter.events().size(), 3u);
    EXPECT_EQ(prompter.events()[1].text, text(kDescrambleWrongPassword));
    EXPECT_EQ(prompter.events()[2].text, textWith(kFilesDescrambled, "0"));
}
