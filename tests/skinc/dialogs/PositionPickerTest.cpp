// Clicks on the picker's picture become skin coordinates counted from the nearer edges.
#include "skinc/dialogs/PositionPicker.h"
#include "skinc/res/Strings.h"

#include <gtest/gtest.h>

using namespace tessel;

namespace {

struct Click {
    int a;
    int b;
    std::optional<SkinPoint> expected;
};

// The picture starts 10 pixels in and is 640 by 480. Left and top zones count from 0. Right and
// bottom zones count back from -1. A 40-pixel band in the middle of each axis, 300 to 339 across
// and 160 to 319 down, is not allowed. For example, (600, 470) becomes (590, 460) in the picture,
// which is (-50, -20).
const Click kClicks[] = {
    {20, 20, SkinPoint{10, 10}},
    {600, 20, SkinPoint{-50, 10}},
    {20, 470, SkinPoint{10, -20}},
    {600, 470, SkinPoint{-50, -20}},
    {330, 100, std::nullopt},
    // The edges of the picture.
    {10, 10, SkinPoint{0, 0}},
    {649, 489, SkinPoint{-1, -1}},
    {9, 20, std::nullopt},
    {650, 20, std::nullopt},
    {20, 490, std::nullopt},
    {20, 9, std::nullopt},
    // The edges of the bands.
    {309, 20, SkinPoint{299, 10}},
    {310, 20, std::nullopt},
    {349, 20, std::nullopt},
    {350, 20, SkinPoint{-300, 10}},
    {20, 169, SkinPoint{10, 159}},
    {20, 170, std::nullopt},
    {20, 329, std::nullopt},
    {20, 330, SkinPoint{10, -160}},
};

} // namespace

TEST(PositionPicker, ZonesCountFromTheirOwnEdgesAndBandsAreNotAllowed) {
    for (const Click& c : kClicks)
        EXPECT_EQ(pickPosition(c.a, c.b), c.expected) << c.a << ", " << c.b;
}

// An unset position shows the not-allowed text beside the picture and four dashes in a field. The
// flag picks which coordinate goes into the field.
TEST(PositionPicker, TextsBesidePositionAndInTheFields) {
    EXPECT_EQ(positionText(SkinPoint{10, -20}), "x = 10   y = -20");
    EXPECT_EQ(positionText(std::nullopt), text(kPositionNotAllowed));
    EXPECT_EQ(pickedFieldText(SkinPoint{-50, 10}, true), "-50");
    EXPECT_EQ(pickedFieldText(SkinPoint{-50, 10}, false), "10");
    EXPECT_EQ(pickedFieldText(std::nullopt, true), "----");
}
