/*
 * Tests the text table helpers on literal cases. placeholdersOf lists a text's printf-style
 * markers in order, and fillPlaceholders puts arguments into those markers one after another.
 * findText looks an entry up by id, and textIn picks its English ('E') or German ('G') wording,
 * giving an empty text for a null entry.
 */
#include "platform/text/TextTable.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(TextTable, PlaceholdersAreFoundInOrder) {
    struct Case {
        std::string_view text;
        std::vector<std::string> expected;
    };
    // %% is an escaped percent and a % followed by a space is no marker, so both yield nothing; a
    // width as in %03d, a digit as in %1 and a length as in %lu stay part of their marker.
    const Case cases[] = {
        {"no placeholder", {}},
        {"File: %s already exists!", {"%s"}},
        {"%d x %d Pixel, %s", {"%d", "%d", "%s"}},
        {"%d.%03d Bytes", {"%d", "%03d"}},
        {"100%% done", {}},
        {"Open %1 now", {"%1"}},
        {"a lone % sign", {}},
        {"%lu items", {"%lu"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeholdersOf(c.text), c.expected) << c.text;
}

TEST(TextTable, PlaceholdersAreFilledInOrder) {
    EXPECT_EQ(fillPlaceholders("File: %s exists", {"/a b/c.jpg"}), "File: /a b/c.jpg exists");
    EXPECT_EQ(fillPlaceholders("%d x %d pixels", {"640", "480"}), "640 x 480 pixels");
    EXPECT_EQ(fillPlaceholders("100%% of %d", {"7"}), "100%% of 7");
    // With fewer arguments than markers, the markers left over stay as written, so "%s and %s"
    // with one argument gives "one and %s".
    EXPECT_EQ(fillPlaceholders("%s and %s", {"one"}), "one and %s");
    // An argument that itself holds a placeholder is taken as it stands.
    EXPECT_EQ(fillPlaceholders("%s then %d", {"%d", "2"}), "%d then 2");
    // Arguments made on the spot fill by the same rule.
    const std::vector<std::string> made{"3", "%s", "x"};
    EXPECT_EQ(fillPlaceholders("%03d, %s and %%d", made), "3, %s and %%d");
}

TEST(TextTable, LookupByIdInASortedTable) {
    // Ids 5 and 9 are in ascending order; 7 lies between them, so findText gives nullptr and
    // textIn of that null gives an empty text.
    const TextEntry table[] = {{5, "kFive", "five", "fünf"}, {9, "kNine", "nine", "neun"}};
    EXPECT_EQ(textIn(findText(table, 9), 'E'), "nine");
    EXPECT_EQ(textIn(findText(table, 9), 'G'), "neun");
    EXPECT_EQ(findText(table, 7), nullptr);
    EXPECT_TRUE(textIn(findText(table, 7), 'E').empty());
}

} // namespace
} // namespace platform
