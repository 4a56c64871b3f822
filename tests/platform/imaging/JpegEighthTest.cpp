// JPEGs decoded at an eighth, a progressive file from its first scans, against libjpeg's own
// scaled decode and the original's block averages, over the kinds of files cameras and programs
// write: sequential (libjpeg's either way) and progressive, colour at full, half and quarter
// resolution, grey, restart intervals, every EXIF orientation and sizes that are no multiple of
// a block, down to a picture one pixel high.
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/ImageTransforms.h"

#include "tests/platform/imaging/ImagingFixtures.h"
#include "tests/platform/imaging/JpegFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using namespace platform;
using namespace imaging_test;

namespace {

DecodeResult decodeEighth(const std::string& bytes, bool fromCoefficients) {
    DecodeOptions options;
    options.atLeast = [](PixelSize) { return PixelSize{1, 1}; };
    options.jpegEighthFromCoefficients = fromCoefficients;
    return decodeImageBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                            options);
}

// What an eighth shows: each 8 x 8 block's average, the picture's last column and row repeated
// to fill the blocks at its edges as the encoder does; grey as JFIF weighs the colours.
RgbaImage blockAverages(const RgbaImage& picture, bool grey) {
    RgbaImage out((picture.width() + 7) / 8, (picture.height() + 7) / 8);
    for (int by = 0; by < out.height(); ++by)
        for (int bx = 0; bx < out.width(); ++bx) {
            double sum[3] = {0, 0, 0};
            for (int y = by * 8; y < by * 8 + 8; ++y)
                for (int x = bx * 8; x < bx * 8 + 8; ++x) {
                    const Rgba p = picture.pixel(std::min(x, picture.width() - 1),
                                                 std::min(y, picture.height() - 1));
                    sum[0] += p.r;
                    sum[1] += p.g;
                    sum[2] += p.b;
                }
            for (double& channel : sum)
                channel /= 64;
            if (grey) sum[0] = sum[1] = sum[2] = 0.299 * sum[0] + 0.587 * sum[1] + 0.114 * sum[2];
            auto level = [](double v) { return static_cast<std::uint8_t>(std::lround(v)); };
            out.setPixel(bx, by, {level(sum[0]), level(sum[1]), level(sum[2]), 255});
        }
    return out;
}

std::string describe(const Recipe& r) {
    char text[160];
    std::snprintf(text, sizeof text, "%dx%d %s %s%dx%d restart %d orientation %d", r.width,
                  r.height, r.progressive ? "progressive" : "sequential", r.grey ? "grey " : "",
                  r.lumaH, r.lumaV, r.restartMcus, r.orientation);
    return text;
}

} // namespace

TEST(JpegEighth, MatchesTheScaledAndTheFullDecodeUprightInEveryKindOfFile) {
    const Recipe recipes[] = {
        {2001, 1333, false, 2, 2, false, 0, 0}, // a camera's 4:2:0, odd size
        {2001, 1333, true, 2, 2, false, 0, 0},
        {1600, 1200, false, 1, 1, false, 0, 1}, // full-resolution colour
        {1600, 1200, true, 1, 1, false, 0, 1},
        {1203, 797, false, 2, 1, false, 0, 2}, // 4:2:2
        {1203, 797, true, 2, 1, false, 0, 3},
        {1203, 797, false, 1, 2, false, 0, 4}, // colour halved vertically only
        {997, 1403, true, 2, 2, false, 0, 5},
        {997, 1403, false, 2, 2, false, 7, 6}, // restart markers every 7 MCUs
        {997, 1403, true, 2, 2, false, 5, 7},
        {1400, 1000, false, 4, 2, false, 0, 8}, // colour at a quarter across
        {1400, 1000, true, 1, 1, false, 3, 8},
        {640, 480, false, 1, 1, true, 0, 6}, // grey
        {640, 480, true, 1, 1, true, 4, 1},
        {1601, 1, false, 2, 2, false, 0, 1}, // a strip one pixel high
        {1601, 1, true, 2, 2, false, 0, 6},
        {3, 2003, true, 2, 2, false, 0, 1}, // and one a few pixels wide
        {8, 8, false, 2, 2, false, 0, 1},   // a single block
    };
    for (const Recipe& recipe : recipes) {
        SCOPED_TRACE(describe(recipe));
        const RgbaImage original = testPicture(recipe.width, recipe.height);
        const std::string bytes = encode(original, recipe);
        const DecodeResult fast = decodeEighth(bytes, true);
        const DecodeResult scaled = decodeEighth(bytes, false);
        ASSERT_TRUE(fast) << fast.error;
        ASSERT_TRUE(scaled) << scaled.error;
        const int orientation = std::max(recipe.orientation, 1);
        const bool swap = orientationSwapsAxes(orientation);
        const PixelSize stored{(recipe.width + 7) / 8, (recipe.height + 7) / 8};
        const PixelSize upright = swap ? PixelSize{stored.height, stored.width} : stored;
        EXPECT_EQ(fast.decoded->image.size(), upright);
        EXPECT_EQ(fast.decoded->orientation, orientation);
        const PixelSize source =
            swap ? PixelSize{recipe.height, recipe.width} : PixelSize{recipe.width, recipe.height};
        EXPECT_EQ(fast.decoded->sourceSize, source);
        EXPECT_FALSE(fast.decoded->incomplete);
        if (recipe.progressive) {
            EXPECT_GE(fast.decoded->scansUsed, 1);
        } else {
            EXPECT_EQ(fast.decoded->scansUsed, 0);
        }

        // Against libjpeg's eighth: alike, and the same where the colour is at full resolution.
        const Difference fromScaled = differenceOf(fast.decoded->image, scaled.decoded->image);
        EXPECT_LT(fromScaled.mean, 1.5);
        if (recipe.grey || recipe.lumaH * recipe.lumaV == 1) {
            EXPECT_LE(fromScaled.largest, 4);
        }

        // Against the original's block averages: JPEG's losses only.
        const RgbaImage reference =
            applyOrientation(blockAverages(original, recipe.grey), orientation);
        const Difference fromOriginal = differenceOf(fast.decoded->image, reference);
        EXPECT_LT(fromOriginal.mean, 1.5);
        // libjpeg repeats colour stored at a lower resolution, which at a sharp colour edge is a
        // full step off; the eighth from the first scans averages it as it should.
        if (recipe.progressive || recipe.lumaH * recipe.lumaV == 1) {
            EXPECT_LE(fromOriginal.largest, 12);
        }

        // Upright: the quarters where the camera saw them (grey keeps only the brightness).
        if (!recipe.grey && upright.width >= 4 && upright.height >= 4) {
            const Quarters got = quartersOf(fast.decoded->image);
            const Quarters want = uprightQuarters(orientation);
            EXPECT_TRUE(near(got.topLeft, want.topLeft, 48));
            EXPECT_TRUE(near(got.topRight, want.topRight, 48));
            EXPECT_TRUE(near(got.bottomLeft, want.bottomLeft, 48));
            EXPECT_TRUE(near(got.bottomRight, want.bottomRight, 48));
        }
    }
}

TEST(JpegEighth, ProgressiveFilesNeedOnlyTheirDcScans) {
    const RgbaImage original = testPicture(800, 600);
    const std::string bytes = encode(original, {800, 600, true, 2, 2, false, 0, 0});
    int scans = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        scans += static_cast<unsigned char>(bytes[i]) == 0xFF &&
                 static_cast<unsigned char>(bytes[i + 1]) == 0xDA;
    const DecodeResult fast = decodeEighth(bytes, true);
    ASSERT_TRUE(fast) << fast.error;
    EXPECT_GE(fast.decoded->scansUsed, 1);
    EXPECT_LT(fast.decoded->scansUsed, scans); // the luminance's AC scans were never decoded
}

// A damaged or cut file gives what libjpeg gives: a picture of the same size, or none, and no
// damage passed off as a whole picture. The one difference: a progressive file damaged or cut
// only in scans an eighth does not need (libjpeg reads some of them) is whole at an eighth, and
// then it is the undamaged file's eighth.
TEST(JpegEighth, DamagedAndCutFilesComeOutAsLibjpegHasThem) {
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "sequential");
        const std::string whole =
            encode(testPicture(200, 120), {200, 120, progressive, 2, 2, false, 4, 6});
        const DecodeResult intact = decodeEighth(whole, true);
        ASSERT_TRUE(intact);
        std::vector<std::string> variants;
        for (std::size_t cut = 2; cut < whole.size(); cut += 97)
            variants.push_back(whole.substr(0, cut));
        for (std::size_t at = 700; at < whole.size(); at += 331) {
            std::string damaged = whole;
            damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
            variants.push_back(damaged);
        }
        for (std::size_t i = 0; i < variants.size(); ++i) {
            SCOPED_TRACE(i);
            const DecodeResult fast = decodeEighth(variants[i], true);
            const DecodeResult scaled = decodeEighth(variants[i], false);
            ASSERT_EQ(bool(fast), bool(scaled)) << fast.error << " / " << scaled.error;
            if (!fast) continue;
            EXPECT_EQ(fast.decoded->image.size(), scaled.decoded->image.size());
            if (!scaled.decoded->incomplete) {
                EXPECT_FALSE(fast.decoded->incomplete);
                EXPECT_LT(differenceOf(fast.decoded->image, scaled.decoded->image).mean, 1.5);
            } else if (!fast.decoded->incomplete) {
                EXPECT_TRUE(progressive);
                EXPECT_LT(differenceOf(fast.decoded->image, intact.decoded->image).mean, 0.5);
            }
        }
    }
}
