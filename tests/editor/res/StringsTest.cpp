#include "editor/res/Strings.h"

#include "tests/support/TextTableChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quillet {
namespace {

TEST(QuilletStrings, EveryTextExistsInBothLanguagesWithTheSamePlaceholders) {
    testing_support::expectBothLanguagesComplete(allTexts());
}

TEST(QuilletStrings, TheEnglishBuildShowsNoGermanAndNoWindowsPrograms) {
    testing_support::expectEnglishWithoutGermanOrWindowsPrograms(allTexts());
}

// A menu item that opens a window ends in three dots, never more (a typo in a menu shows).
TEST(QuilletStrings, NoTextEndsInMoreThanThreeDots) {
    for (const platform::TextEntry& row : allTexts()) {
        EXPECT_EQ(row.english.find("...."), std::string_view::npos) << row.name;
        EXPECT_EQ(row.german.find("...."), std::string_view::npos) << row.name;
    }
}

// The help assistant opens the page after the bar: a title may be translated, the page not.
TEST(QuilletStrings, HelpTopicsOpenTheSamePageInBothLanguages) {
    int topics = 0;
    for (const platform::TextEntry& row : allTexts()) {
        if (row.id < kHelpTopicBrowserModes || row.id > kHelpTopicShowWebShow) continue;
        SCOPED_TRACE(std::string(row.name));
        ++topics;
        const auto englishBar = row.english.find('|');
        const auto germanBar = row.german.find('|');
        ASSERT_NE(englishBar, std::string_view::npos);
        ASSERT_NE(germanBar, std::string_view::npos);
        EXPECT_GT(englishBar, 0u);
        EXPECT_GT(germanBar, 0u);
        EXPECT_EQ(row.english.substr(englishBar), row.german.substr(germanBar));
        EXPECT_TRUE(row.english.ends_with(".htm"));
    }
    EXPECT_EQ(topics, 19); // ten topics of the browser mode, nine of the show mode
}

// The programs read their commands and options in one form: a usage text may translate its
// words, never the command or an option it names.
TEST(QuilletStrings, UsageTextsNameTheSameCommandsAndOptionsInBothLanguages) {
    // The program names and the options ("--key", "-C") of a usage text, in order.
    const auto literals = [](std::string_view usage) {
        std::vector<std::string> found;
        std::size_t start = 0;
        while (start < usage.size()) {
            const std::size_t end = std::min(usage.find_first_of(" \n[]|()", start), usage.size());
            const std::string_view word = usage.substr(start, end - start);
            const std::string_view name = word.substr(0, word.find_first_of(".,:;\"'"));
            const bool option = name.size() > 1 && name[0] == '-' && name != "--";
            if (option || name == "quillet" || name == "quillet-cli") found.emplace_back(name);
            start = end + 1;
        }
        return found;
    };
    int usages = 0;
    for (const platform::TextEntry& row : allTexts()) {
        if (!row.name.starts_with("kCliCommand") && !row.name.starts_with("kCliUsage") &&
            row.name != "kQuilletUsage")
            continue;
        SCOPED_TRACE(std::string(row.name));
        ++usages;
        EXPECT_EQ(literals(row.english), literals(row.german));
        if (row.name.starts_with("kCliCommand")) {
            EXPECT_EQ(row.english.substr(0, row.english.find(' ')),
                      row.german.substr(0, row.german.find(' ')));
        } else {
            EXPECT_FALSE(literals(row.english).empty()); // at least the program's name
        }
    }
    // quillet-cli's list with its eleven commands and their own ten usages, and quillet's usage
    EXPECT_EQ(usages, 23);
}

TEST(QuilletStrings, TheBuildLanguageChoosesTheText) {
    ASSERT_TRUE(buildLanguage() == 'E' || buildLanguage() == 'G');
    EXPECT_EQ(text(kMenuSwitchToShowMode),
              buildLanguage() == 'G' ? "Zum Show &Modus umschalten" : "Switch to Show &Mode");
    EXPECT_EQ(textIn(kMenuSwitchToBrowserMode, 'E'), "Switch to Browser &Mode");
    EXPECT_EQ(textIn(kMenuSwitchToBrowserMode, 'G'), "Zum Browser &Modus umschalten");
    // The menus and labels the design gave in German only have English texts too.
    EXPECT_EQ(textIn(kPasswordLabel, 'E'), "Password:");
    EXPECT_EQ(textIn(kPasswordLabel, 'G'), "Passwort:");
    EXPECT_EQ(textIn(kTreeMenuOpenInExternalWindow, 'E'), "Open folder in external window");
    EXPECT_EQ(textIn(kTreeMenuOpenInExternalWindow, 'G'), "Ordner im Zusatzfenster öffnen");
}

TEST(QuilletStrings, TextWithFillsThePlaceholdersInOrder) {
    EXPECT_EQ(textWith(kWebFilesCopied, "3"),
              buildLanguage() == 'G' ? "3 Dateien wurden kopiert" : "3 files were copied");
    EXPECT_EQ(textIn(kIntegerOutOfRange, 'E'), "Please enter an integer between %d and %d.");
    if (buildLanguage() == 'E') {
        EXPECT_EQ(textWith(kIntegerOutOfRange, {"0", "40"}),
                  "Please enter an integer between 0 and 40.");
    }
}

TEST(QuilletStrings, TransitionNamesByTheNumberStoredInTheShow) {
    struct Case {
        int effect;
        std::string_view english;
        std::string_view german;
    };
    const Case cases[] = {
        {0, "None fade effects", "Kein Überblendeffekt"},
        {10, "Circulat to left", "Kreisförmig nach links"},
        {16, "Cover from left", "Von links überdecken"},
        {23, "Automatic selection", "Automatische Auswahl"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(transitionName(c.effect), buildLanguage() == 'G' ? c.german : c.english)
            << c.effect;
    EXPECT_TRUE(transitionName(-1).empty());
    EXPECT_TRUE(transitionName(24).empty());
}

} // namespace
} // namespace quillet
