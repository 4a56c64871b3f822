/*
 * Checks that a stored skin code decodes into a design and a layout, each clamped into range, and
 * encodes back to a canonical code, and that colours keep red in the lowest byte.
 */
#include "editor/model/ShowSettings.h"

#include <gtest/gtest.h>

using namespace quillet;

TEST(Skin, DecodesAndEncodesWithClamps) {
    struct Case {
        int skin;
        int design;
        int layout;
        int storedBack;
    };
    const Case cases[] = {
        {4, 0, 0, 4}, // new show: Design-1, Layout-1
        {2005, 1, 2, 2005}, {3007, 7, 3, 3007},
        {9999, 7, 3, 3007}, // layout 9 clamps to 3, code 999 to choice 7
        {-5, 3, 0, 0},      // negative code gives Design-4
        {0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        const auto decoded = decodeSkin(c.skin);
        EXPECT_EQ(decoded.design, c.design) << c.skin;
        EXPECT_EQ(decoded.layout, c.layout) << c.skin;
        EXPECT_EQ(encodeSkin(decoded.design, decoded.layout), c.storedBack) << c.skin;
    }
    // Encoding clamps as well: design -1 gives the new-show code 4, and (9, 5) gives 3007, the
    // same code that 9999 decodes to.
    EXPECT_EQ(encodeSkin(-1, 0), 4);
    EXPECT_EQ(encodeSkin(9, 5), 3007);
}

TEST(Colors, RedInTheLowByte) {
    const ColorRef c = makeColor(160, 1, 2);
    EXPECT_EQ(c, 0x0201A0u);
    EXPECT_EQ(redOf(c), 160);
    EXPECT_EQ(greenOf(c), 1);
    EXPECT_EQ(blueOf(c), 2);
    EXPECT_EQ(makeColor(0x1FF, 0, 0), 0xFFu); // low byte only
}
