// Thumbnails of JPEG photographs as the grid makes them: the size of the cell's rule, upright
// as the camera stood, and the colours of the picture, for every kind of file the decoder
// treats differently (sequential and progressive, colour at full or reduced resolution,
// restart intervals, the EXIF orientations, sizes that are no multiple of a block).
#include "editor/views/ThumbContent.h"
#include "platform/imaging/ImageTransforms.h"

#include "tests/platform/imaging/JpegFixtures.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using namespace quillet;
using namespace imaging_test;

TEST(ThumbPhotos, UprightSizedAndTrueToThePicture) {
    const Recipe recipes[] = {
        {2001, 1333, false, 2, 2, false, 0, 1}, {2001, 1333, true, 2, 2, false, 0, 2},
        {1333, 2001, false, 1, 1, false, 0, 3}, {1333, 2001, true, 2, 1, false, 0, 4},
        {2400, 1600, false, 2, 2, false, 8, 5}, {2400, 1600, true, 2, 2, false, 8, 6},
        {1603, 1601, false, 2, 2, false, 0, 7}, {1603, 1601, true, 1, 1, false, 0, 8},
        {3000, 1, false, 2, 2, false, 0, 1},    {3000, 1, true, 2, 2, false, 0, 6},
        {640, 480, true, 1, 1, true, 0, 6}, // grey
    };
    const testing_support::TempDir folder;
    for (const Recipe& recipe : recipes) {
        const std::string name = std::to_string(recipe.width) + "x" +
                                 std::to_string(recipe.height) +
                                 (recipe.progressive ? "-progressive" : "-sequential") + "-" +
                                 std::to_string(recipe.orientation) + ".jpg";
        SCOPED_TRACE(name);
        const platform::RgbaImage original = testPicture(recipe.width, recipe.height);
        testing_support::writeFile(folder / name, encode(original, recipe));

        const ThumbContent made = loadThumbContent(folder.str(name), {200, 200}, "");
        ASSERT_TRUE(made.loaded);
        ASSERT_TRUE(made.picture);
        const bool swap = platform::orientationSwapsAxes(recipe.orientation);
        const Size upright =
            swap ? Size{recipe.height, recipe.width} : Size{recipe.width, recipe.height};
        EXPECT_EQ(made.sourceSize, upright);
        const Size expected = thumbPictureSize(upright, 195);
        EXPECT_EQ(made.pictureSize, expected);
        EXPECT_EQ(made.picture->size(), (platform::PixelSize{expected.width, expected.height}));

        // The colours: the original turned upright and scaled down the same way.
        platform::RgbaImage reference =
            platform::resampled(platform::applyOrientation(original, recipe.orientation),
                                expected.width, expected.height);
        if (recipe.grey)
            for (int y = 0; y < reference.height(); ++y)
                for (int x = 0; x < reference.width(); ++x) {
                    const platform::Rgba p = reference.pixel(x, y);
                    const auto grey =
                        static_cast<std::uint8_t>(0.299 * p.r + 0.587 * p.g + 0.114 * p.b + 0.5);
                    reference.setPixel(x, y, {grey, grey, grey, 255});
                }
        ASSERT_EQ(reference.size(), made.picture->size());
        long long sum = 0;
        for (std::size_t i = 0; i < reference.byteCount(); ++i)
            sum += std::abs(int(reference.data()[i]) - int(made.picture->data()[i]));
        EXPECT_LT(static_cast<double>(sum) / static_cast<double>(reference.byteCount()), 3.0);

        if (!recipe.grey && expected.width >= 8 && expected.height >= 8) {
            const Quarters got = quartersOf(*made.picture);
            const Quarters want = uprightQuarters(recipe.orientation);
            EXPECT_TRUE(near(got.topLeft, want.topLeft, 48));
            EXPECT_TRUE(near(got.topRight, want.topRight, 48));
            EXPECT_TRUE(near(got.bottomLeft, want.bottomLeft, 48));
            EXPECT_TRUE(near(got.bottomRight, want.bottomRight, 48));
        }
    }
}
