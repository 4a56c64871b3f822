// The checks every string table passes: each row has a text in both languages, and the two
// texts carry the same placeholders in the same order (a German text that lost its "%s" would
// show the pattern instead of the file name).
#pragma once

#include "platform/text/TextTable.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

namespace testing_support {

inline void expectBothLanguagesComplete(std::span<const platform::TextEntry> table) {
    ASSERT_FALSE(table.empty());
    for (const platform::TextEntry& row : table) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_FALSE(row.english.empty());
        EXPECT_FALSE(row.german.empty());
        EXPECT_EQ(platform::placeholdersOf(row.english), platform::placeholdersOf(row.german));
    }
}

// One language at a time, on Linux: the English column holds no German (no umlaut, no "ß", no
// "Strg+"), and neither column sends the user to a Windows program.
inline void
expectEnglishWithoutGermanOrWindowsPrograms(std::span<const platform::TextEntry> table) {
    constexpr std::string_view kGerman[] = {"ä", "ö", "ü", "Ä", "Ö", "Ü", "ß", "Strg+"};
    constexpr std::string_view kWindowsPrograms[] = {"Windows Explorer", "Windows-Explorer",
                                                     "Windows Explorers"};
    for (const platform::TextEntry& row : table) {
        SCOPED_TRACE(std::string(row.name));
        for (std::string_view german : kGerman)
            EXPECT_EQ(row.english.find(german), std::string_view::npos) << german;
        for (std::string_view program : kWindowsPrograms) {
            EXPECT_EQ(row.english.find(program), std::string_view::npos) << program;
            EXPECT_EQ(row.german.find(program), std::string_view::npos) << program;
        }
    }
}

} // namespace testing_support
