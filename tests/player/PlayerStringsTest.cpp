/*
 * Checks the player's text table: every text has both an 'E' and a 'G' form with the same
 * placeholders, and text, textIn and textWith pick the build language or the one asked for.
 */
#include "player/res/Strings.h"

#include "player/PlayerCommandLine.h"
#include "tests/support/TextTableChecks.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(PlayerStrings, EveryTextExistsInBothLanguagesWithTheSamePlaceholders) {
    testing_support::expectBothLanguagesComplete(allTexts());
}

TEST(PlayerStrings, TheBuildLanguageChoosesTheText) {
    ASSERT_TRUE(buildLanguage() == 'E' || buildLanguage() == 'G');
    EXPECT_EQ(text(kMenuExit), buildLanguage() == 'G' ? "Beenden" : "Exit");
    EXPECT_EQ(textIn(kWrongPassword, 'E'), "Wrong password");
    // textWith puts the argument where the placeholder stands, in either language.
    EXPECT_EQ(textWith(kFileNotFound, {"/s/a.jpg"}), buildLanguage() == 'G'
                                                         ? "Datei nicht gefunden: /s/a.jpg"
                                                         : "File not found: /s/a.jpg");
    EXPECT_EQ(playerUsage(), text(kUsage));
}

} // namespace
} // namespace orvane
