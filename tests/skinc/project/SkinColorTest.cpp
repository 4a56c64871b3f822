/*
 * Tests formatSkinColor(), which writes "#rrggbb" in lowercase, and the reading rule of
 * parseSkinColor(). Text shorter than 7 characters gives the fallback. Otherwise characters 1–6
 * are read as three hex pairs and anything after them is ignored.
 */
#include "skinc/project/SkinColor.h"

#include <gtest/gtest.h>

using namespace tessel;

TEST(SkinColor, WrittenAsLowerCaseHexRedFirst) {
    EXPECT_EQ(formatSkinColor(rgb(255, 0, 0)), "#ff0000");
    EXPECT_EQ(formatSkinColor(rgb(0, 0, 255)), "#0000ff");
    EXPECT_EQ(formatSkinColor(rgb(0x12, 0xAB, 0xCD)), "#12abcd");
    EXPECT_EQ(formatSkinColor(0), "#000000");
}

TEST(SkinColor, ReadingRule) {
    const SkinColor fallback = rgb(1, 2, 3);
    struct Case {
        const char* text;
        SkinColor expected;
    };
    const Case cases[] = {
        {"#ff0000", rgb(255, 0, 0)},
        {"#FF0000", rgb(255, 0, 0)},
        {"#12AbcD", rgb(0x12, 0xAB, 0xCD)},
        {"#F00", fallback}, // shorter than 7 characters
        {"", fallback},
        {"#00ff00 trailing", rgb(0, 255, 0)},
        {"x0000ff", rgb(0, 0, 255)}, // the first character is not looked at
        {"#g1ff00", rgb(0, 255, 0)}, // a pair reads up to its first non-digit
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseSkinColor(c.text, fallback), c.expected) << c.text;
}
