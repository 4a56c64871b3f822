#include "platform/text/PlatformTexts.h"

#include "platform/file/AtomicFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace platform
