#include "platform/text/PlatformTexts.h"

#include "platform/file/AtomicFile.h"
#include "platform/ui/Prompter.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

// Every reason the platform words has both languages with the same placeholders.
TEST(PlatformTexts, EveryTextInBothLanguagesWithTheSamePlaceholders) {
    for (const TextEntry& entry : platformTexts()) {
        EXPECT_FALSE(entry.english.empty()) << entry.name;
        EXPECT_FALSE(entry.german.empty()) << entry.name;
        EXPECT_EQ(placeholdersOf(entry.english), placeholdersOf(entry.german)) << entry.name;
    }
}

// The file unit's reasons come from the table, in the build language.
TEST(PlatformTexts, TheFileUnitWordsItsReasonsFromTheTable) {
    testing_support::TempDir dir;
    std::string error;
    EXPECT_FALSE(readRegularFile(dir / "missing", 100, &error));
    EXPECT_EQ(
        error.rfind(platformTextWith(PlatformText::CannotOpen, (dir / "missing").string()), 0), 0u)
        << error;
    EXPECT_EQ(platformTextIn(PlatformText::CannotOpen, 'G'), "%s kann nicht geöffnet werden");
}

// The command-line prompter says which answer it gave and what a message is in the build
// language; the question or message itself comes from the program as it stands.
TEST(PlatformTexts, TheCommandLinePrompterWordsItsAnswersFromTheTable) {
    std::ostringstream said;
    std::streambuf* const before = std::cerr.rdbuf(said.rdbuf());
    CommandLinePrompter yes(true);
    CommandLinePrompter no(false);
    EXPECT_EQ(yes.askYesNo("Go on?"), Answer::Yes);
    EXPECT_EQ(no.askOkCancel("Replace?"), Answer::Cancel);
    yes.showMessage("It broke", MessageKind::Error);
    yes.showMessage("Mind it", MessageKind::Warning);
    yes.showMessage("Done");
    std::cerr.rdbuf(before);
    EXPECT_EQ(said.str(),
              "Go on?\n  -> " + std::string(platformText(PlatformText::PromptAnsweredYes)) +
                  "\nReplace?\n  -> " + std::string(platformText(PlatformText::PromptAnsweredNo)) +
                  "\n" + std::string(platformText(PlatformText::PromptError)) + ": It broke\n" +
                  std::string(platformText(PlatformText::PromptWarning)) + ": Mind it\nDone\n");
}

} // namespace
} // namespace platform
