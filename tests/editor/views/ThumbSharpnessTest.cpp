// Thumbnails for screens with more physical than logical pixels: the cell geometry stays
// logical, the picture has the physical pixels, never more than the source has.
#include "editor/views/ThumbContent.h"

#include "tests/editor/views/ViewsFixtures.h"

#include <gtest/gtest.h>

using namespace quillet;
using views_test::fixture;

TEST(ThumbSharpness, ThePictureHasThePhysicalPixelsOfItsLogicalPlace) {
    struct Case {
        const char* file;
        double ratio;
        Size logical;
        platform::PixelSize bitmap;
    };
    const Case cases[] = {
        {"large.jpg", 1.0, {195, 146}, {195, 146}}, // 1600 x 1200 in a 200 cell
        {"large.jpg", 2.0, {195, 146}, {390, 292}}, // twice the pixels, same place
        {"large.jpg", 1.5, {195, 146}, {293, 219}}, // inner 195 x 1.5 = 292.5 -> 293
        {"quarters.png", 2.0, {48, 32}, {48, 32}},  // smaller than the cell: never enlarged
    };
    for (const Case& c : cases) {
        const ThumbContent made =
            loadThumbContent(fixture(c.file), {200, 200}, "", ThumbLoadOptions{nullptr, c.ratio});
        ASSERT_TRUE(made.loaded) << c.file;
        EXPECT_EQ(made.pictureSize, c.logical) << c.file << " at " << c.ratio;
        EXPECT_EQ(made.innerWidth, 195);
        ASSERT_TRUE(made.picture);
        EXPECT_EQ(made.picture->size(), c.bitmap) << c.file << " at " << c.ratio;
    }
}
