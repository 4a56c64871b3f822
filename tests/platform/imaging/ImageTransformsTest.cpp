/*
 * Checks resampled and flattenedOnto. Downscaling is compared both with averages worked out by
 * hand and with exactAverage, a double-precision reference that weights each source pixel by how
 * much of it a target pixel covers. Further tests cover alpha weighting, enlargement by
 * repetition, empty results for a zero size or an empty source, and blending onto an opaque
 * background.
 */
#include "platform/imaging/ImageTransforms.h"

#include "tests/platform/imaging/ImagingFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace platform;
using namespace imaging_test;

// Each half-size pixel covers two black and two white pixels. Their mean of 127.5 is accepted as
// 128 within one step.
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
    // The scale is 1.5. Target 0 covers pixel 0 and half of pixel 1, giving (0 + 45) / 1.5 = 30.
    // Target 1 gives (45 + 180) / 1.5 = 150.
    const RgbaImage two = resampled(row, 2, 1);
    EXPECT_TRUE(near(two.pixel(0, 0), Rgba{30, 30, 30, 255}, 1));
    EXPECT_TRUE(near(two.pixel(1, 0), Rgba{150, 150, 150, 255}, 1));
}

namespace {

// The exact coverage-weighted average of an opaque picture, in doubles.
Rgba exactAverage(const RgbaImage& source, int width, int height, int x, int y) {
    // Source pixels per target pixel on each axis. Target pixel x spans [x * sx, (x + 1) * sx).
    const double sx = static_cast<double>(source.width()) / width;
    const double sy = static_cast<double>(source.height()) / height;
    double sum[3] = {0, 0, 0};
    for (int v = 0; v < source.height(); ++v) {
        // The overlap of source row v with the target span, or 0 when they do not meet. For
        // example, with sy = 1.5, y = 1 and v = 1: min(3, 2) - max(1.5, 1) = 0.5.
        const double wy =
            std::max(0.0, std::min((y + 1) * sy, v + 1.0) - std::max(y * sy, 1.0 * v));
        for (int u = 0; wy > 0 && u < source.width(); ++u) {
            const double wx =
                std::max(0.0, std::min((x + 1) * sx, u + 1.0) - std::max(x * sx, 1.0 * u));
            const Rgba p = source.pixel(u, v);
            sum[0] += p.r * wx * wy;
            sum[1] += p.g * wx * wy;
            sum[2] += p.b * wx * wy;
        }
    }
    // Divides by sx * sy, the area the target pixel covers, then rounds half up by adding 0.5
    // before truncating.
    const auto channel = [&](double v) { return static_cast<std::uint8_t>(v / (sx * sy) + 0.5); };
    return {channel(sum[0]), channel(sum[1]), channel(sum[2]), 255};
}

} // namespace

TEST(Resampled, AnOpaquePictureComesOutWithinOneStepOfTheExactAverage) {
    struct Case {
        int fromWidth, fromHeight, toWidth, toHeight;
    };
    // Covers non-integer ratios, a single row, a single column, one axis left unscaled, and a
    // collapse to 1 x 1.
    const Case cases[] = {
        {256, 192, 195, 146}, // a cached thumbnail into a cell
        {7, 5, 3, 2},         {10, 1, 4, 1}, {1, 9, 1, 4}, {5, 5, 5, 2}, {300, 40, 1, 1},
    };
    for (const Case& c : cases) {
        RgbaImage source(c.fromWidth, c.fromHeight);
        for (int y = 0; y < c.fromHeight; ++y)
            for (int x = 0; x < c.fromWidth; ++x)
                source.setPixel(x, y,
                                {static_cast<std::uint8_t>((x * 37 + y * 11) & 0xFF),
                                 static_cast<std::uint8_t>((x * y + 255 * (x % 2)) & 0xFF),
                                 static_cast<std::uint8_t>(255 - ((x + y * 3) & 0xFF)), 255});
        const RgbaImage out = resampled(source, c.toWidth, c.toHeight);
        ASSERT_EQ(out.size(), (PixelSize{c.toWidth, c.toHeight}));
        for (int y = 0; y < c.toHeight; ++y)
            for (int x = 0; x < c.toWidth; ++x)
                ASSERT_TRUE(
                    near(out.pixel(x, y), exactAverage(source, c.toWidth, c.toHeight, x, y), 1))
                    << c.fromWidth << "x" << c.fromHeight << " -> " << c.toWidth << "x"
                    << c.toHeight << " at " << x << "," << y;
    }
}

TEST(Resampled, TransparentPixelsDoNotDarkenTheAverage) {
    RgbaImage pair(2, 1);
    pair.setPixel(0, 0, {255, 0, 0, 255});
    pair.setPixel(1, 0, {0, 0, 0, 0});
    // The colour is weighted by alpha, so the red value stays 255 and only the alpha averages, to
    // 127.5, which is accepted as 128.
    EXPECT_TRUE(near(resampled(pair, 1, 1).pixel(0, 0), Rgba{255, 0, 0, 128}, 1));
}

TEST(Resampled, EnlargingRepeatsPixelsAndBadSizesGiveNothing) {
    RgbaImage two(2, 1);
    two.setPixel(0, 0, kRed);
    two.setPixel(1, 0, kBlue);
    // Both axes double, so each source pixel becomes a 2 x 2 block: x 0 to 1 are red and x 2 to 3
    // are blue on both rows.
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
    // Computes alpha * colour + (1 - alpha) * background. Alpha 0 gives the background. Alpha
    // 128/255 gives about 191.7 for red and 63.7 for green and blue, accepted as 192 and 64.
    const RgbaImage flat = flattenedOnto(picture, {128, 128, 128, 255});
    EXPECT_EQ(flat.pixel(0, 0), (Rgba{128, 128, 128, 255}));
    EXPECT_TRUE(near(flat.pixel(1, 0), Rgba{192, 64, 64, 255}, 1));
}
