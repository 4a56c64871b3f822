#include "platform/imaging/ImageTransforms.h"

#include "tests/platform/imaging/ImagingFixtures.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace imaging_test;

TEST(Resampled, DownscalingAveragesWhatEachPixelCovers) {
    RgbaImage checker(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            checker.setPixel(x, y, (x + y) % 2 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255});
    const RgbaImage half = resampled(checker, 2, 2);
    ASSERT_EQ(half.size(), (PixelSize{2, 2}));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_TRUE(near(half.pixel(x, y), Rgba{128, 128, 128, 255}, 1));

    // 3 -> 2: the middle source pixel is shared half and half.
    RgbaImage row(3, 1);
    row.setPixel(0, 0, {0, 0, 0, 255});
    row.setPixel(1, 0, {90, 90, 90, 255});
    row.setPixel(2, 0, {180, 180, 180, 255});
    const RgbaImage two = resampled(row, 2, 1);
    EXPECT_TRUE(near(two.pixel(0, 0), Rgba{30, 30, 30, 255}, 1));
    EXPECT_TRUE(near(two.pixel(1, 0), Rgba{150, 150, 150, 255}, 1));
}

TEST(Resampled, TransparentPixelsDoNotDarkenTheAverage) {
    RgbaImage pair(2, 1);
    pair.setPixel(0, 0, {255, 0, 0, 255});
    pair.setPixel(1, 0, {0, 0, 0, 0});
    EXPECT_TRUE(near(resampled(pair, 1, 1).pixel(0, 0), Rgba{255, 0, 0, 128}, 1));
}

TEST(Resampled, EnlargingRepeatsPixelsAndBadSizesGiveNothing) {
    RgbaImage two(2, 1);
    two.setPixel(0, 0, kRed);
    two.setPixel(1, 0, kBlue);
    const RgbaImage four = resampled(two, 4, 2);
    EXPECT_EQ(four.pixel(1, 1), kRed);
    EXPECT_EQ(four.pixel(2, 0), kBlue);
    EXPECT_TRUE(resampled(two, 0, 5).empty());
    EXPECT_TRUE(resampled(RgbaImage{}, 5, 5).empty());
}

TEST(FlattenedOnto, BlendsWithTheBackground) {
    RgbaImage picture(2, 1);
    picture.setPixel(0, 0, {255, 255, 255, 0});
    picture.setPixel(1, 0, {255, 0, 0, 128});
    const RgbaImage flat = flattenedOnto(picture, {128, 128, 128, 255});
    EXPECT_EQ(flat.pixel(0, 0), (Rgba{128, 128, 128, 255}));
    EXPECT_TRUE(near(flat.pixel(1, 0), Rgba{192, 64, 64, 255}, 1));
}
