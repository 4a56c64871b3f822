/*
 * Tests the tessel text table. Every entry has both language columns with matching placeholders.
 * text() follows the build language, while textIn() names the language directly. textWith() fills
 * placeholders in order. The English column holds none of the German characters or words listed.
 */
#include "skinc/res/Strings.h"

#include "tests/support/TextTableChecks.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(TesselStrings, EveryTextExistsInBothLanguagesWithTheSamePlaceholders) {
    testing_support::expectBothLanguagesComplete(allTexts());
}

TEST(TesselStrings, TheBuildLanguageChoosesTheText) {
    // The build language is one of two letters: 'E' for English or 'G' for German.
    ASSERT_TRUE(buildLanguage() == 'E' || buildLanguage() == 'G');
    EXPECT_EQ(text(kSaveProjectQuestion),
              buildLanguage() == 'G' ? "Projekt speichern ?" : "Save project ?");
    // Asking for 'E' gives the English text in either build.
    EXPECT_EQ(textIn(kCompiledSuccessfully, 'E'), "Project  compiled successfully");
    // The four arguments fill the placeholders in order: the required width and height, then the
    // existing width and height.
    EXPECT_EQ(textWith(kImageSizeNotExact, {"640", "480", "640", "481"}),
              buildLanguage() == 'G' ? "Fehler\nErforderliche Bildgröße: 640 x 480 "
                                       "Pixel\nVorhandene Bildgröße: 640 x 481 Pixel\n"
                                     : "Error\nRequired image size: 640 x 480 pixels\nExisting "
                                       "image size: 640 x 481 pixels\n");
}

// The English build shows no German: no umlaut or sharp s, and none of the German words the
// table's German column uses for buttons and messages.
TEST(TesselStrings, TheEnglishColumnHasNoGerman) {
    constexpr std::string_view kGerman[] = {
        "\u00e4",  "\u00f6", "\u00fc",    "\u00c4",   "\u00d6",        "\u00dc",
        "\u00df",  "Suchen", "Anleitung", "anzeigen", "Einstellungen", "Statusleiste",
        "Falsche", "Datei",  "Ordner",    "Bitte",    "Fehler",        " nicht ",
        " und ",   " der ",  " die ",     " das ",    " ist "};
    for (const platform::TextEntry& row : allTexts()) {
        for (std::string_view word : kGerman)
            EXPECT_EQ(row.english.find(word), std::string_view::npos)
                << row.name << ": \"" << row.english << "\" holds \"" << word << "\"";
    }
}

} // namespace
} // namespace tessel
