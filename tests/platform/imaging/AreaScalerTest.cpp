#include "platform/imaging/AreaScaler.h"

#include "tests/platform/imaging/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace platform;
using namespace imaging_test;

namespace {

// A picture whose rows are given by their red values (green and blue 0, opaque).
RgbaImage redRows(const std::vector<std::vector<int>>& rows) {
    RgbaImage image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            image.setPixel(static_cast<int>(x), static_cast<int>(y),
                           {static_cast<std::uint8_t>(rows[y][x]), 0, 0, 255});
    return image;
}

RgbaImage scaledWhole(const RgbaImage& source, PixelSize to) {
    const AreaScaler scaler(source.size(), to);
    RgbaImage target(to.width, to.height);
    scaler.scaleRows(source, target, 0, to.height);
    return target;
}

RgbaImage noise(int width, int height, unsigned seed) {
    RgbaImage image(width, height);
    std::minstd_rand random(seed);
    for (std::size_t i = 0; i < image.byteCount(); ++i)
        image.data()[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(random() & 255);
    return image;
}

} // namespace

// Whatever the ratio, the shares of a pixel add up to one: a flat colour stays exactly itself
// (no darkened edge, no rounding drift), and the result has the size asked for.
TEST(AreaScaler, AFlatColourStaysExactlyThatColourAtEveryRatio) {
    const Rgba colour{201, 17, 99, 255};
    const PixelSize cases[][2] = {
        {{7, 5}, {3, 2}},         {{1000, 3}, {999, 1}}, {{2250, 1500}, {1620, 1080}},
        {{640, 480}, {1, 1}},     {{33, 1}, {32, 1}},    {{5, 500}, {5, 7}},
        {{100, 100}, {100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c[0].width) + "x" + std::to_string(c[0].height) + " to " +
                     std::to_string(c[1].width) + "x" + std::to_string(c[1].height));
        const RgbaImage scaled = scaledWhole(RgbaImage(c[0].width, c[0].height, colour), c[1]);
        ASSERT_EQ(scaled.size(), c[1]);
        for (int y = 0; y < scaled.height(); ++y)
            for (int x = 0; x < scaled.width(); ++x)
                ASSERT_EQ(scaled.pixel(x, y), colour) << x << "," << y;
    }
}

// Each pixel is the mean of the source pixels it covers, weighted by how much of each.
TEST(AreaScaler, EachPixelIsTheMeanOfWhatItCovers) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> from;
        PixelSize to;
        std::vector<std::vector<int>> expected;
    };
    const Case cases[] = {
        {"halved across", {{0, 100, 200, 40}}, {2, 1}, {{50, 120}}},
        // 3 to 2: the middle pixel is shared, a third of each target pixel.
        {"two thirds across", {{0, 90, 180}}, {2, 1}, {{30, 150}}},
        {"two thirds down", {{0}, {90}, {180}}, {1, 2}, {{30}, {150}}},
        {"both ways", {{0, 100}, {200, 44}}, {1, 1}, {{86}}},
        {"the same size", {{1, 2, 3}, {4, 5, 6}}, {3, 2}, {{1, 2, 3}, {4, 5, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RgbaImage scaled = scaledWhole(redRows(c.from), c.to);
        ASSERT_EQ(scaled.size(), c.to);
        for (int y = 0; y < c.to.height; ++y)
            for (int x = 0; x < c.to.width; ++x)
                EXPECT_EQ(scaled.pixel(x, y).r,
                          c.expected[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])
                    << x << "," << y;
    }
    EXPECT_FALSE(AreaScaler::canScale({10, 10}, {11, 10})); // only down
    EXPECT_FALSE(AreaScaler::canScale({10, 10}, {0, 5}));
    EXPECT_TRUE(AreaScaler::canScale({10, 10}, {10, 1}));
}

// Following a decode that fills the picture from the top in bands gives, byte for byte, what
// one pass over the finished picture gives; a scaler left half-way (the decode broke off) stops
// and goes without waiting for rows that never come.
TEST(FollowingScaler, FollowsADecodeBandByBandToTheSamePicture) {
    const RgbaImage finished = noise(301, 199, 3);
    const PixelSize to{217, 160};
    const RgbaImage expected = scaledWhole(finished, to);
    for (const int band : {1, 7, 64, 199}) {
        SCOPED_TRACE(band);
        RgbaImage decoding(finished.width(), finished.height());
        FollowingScaler follower(decoding, to);
        for (int y = 0; y < finished.height(); y += band) {
            const int last = std::min(finished.height(), y + band);
            std::copy(finished.row(y), finished.row(0) + finished.stride() * last, decoding.row(y));
            follower.rowsReady(last);
        }
        const RgbaImage scaled = follower.finish();
        EXPECT_EQ(differenceOf(scaled, expected).largest, 0);
    }
    RgbaImage broken(finished.width(), finished.height());
    {
        FollowingScaler follower(broken, to);
        follower.rowsReady(40);
    }
    SUCCEED(); // the destructor returned
}
