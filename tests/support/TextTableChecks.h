// The checks every string table passes: each row has a text in both languages, and the two
// texts carry the same placeholders in the same order (a German text that lost its "%s" would
// show the pattern instead of the file name).
#pragma once

#include "platform/text/TextTable.h"

#include <gtest/gtest.h>

#include <span>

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

} // namespace testing_support
