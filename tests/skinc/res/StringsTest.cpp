#include "skinc/res/Strings.h"

#include "tests/support/TextTableChecks.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(TesselStrings, EveryTextExistsInBothLanguagesWithTheSamePlaceholders) {
    testing_support::expectBothLanguagesComplete(allTexts());
}

TEST(TesselStrings, TheBuildLanguageChoosesTheText) {
    ASSERT_TRUE(buildLanguage() == 'E' || buildLanguage() == 'G');
    EXPECT_EQ(text(kSaveProjectQuestion),
              buildLanguage() == 'G' ? "Projekt speichern ?" : "Save project ?");
    EXPECT_EQ(textIn(kCompiledSuccessfully, 'E'), "Project  compiled successfully");
    EXPECT_EQ(textWith(kImageSizeNotExact, {"640", "480", "640", "481"}),
              buildLanguage() == 'G' ? "Fehler\nErforderliche Bildgröße: 640 x 480 "
                                       "Pixel\nVorhandene Bildgröße: 640 x 481 Pixel\n"
                                     : "Error\nRequired image size: 640 x 480 pixels\nExisting "
                                       "image size: 640 x 481 pixels\n");
}

} // namespace
} // namespace tessel
