// The picture size page: current and optimal size of an image.
#include "editor/publish/WebImageMeasure.h"

#include "tests/TestPaths.h"
#include "tests/editor/publish/WebShowFixtures.h"

#include <gtest/gtest.h>

using namespace quillet;

// The exact case shows the limits are 640 wide and 390 high. One scale factor serves both sides,
// so 1280x640 halves to 640x320 and 390x780 halves to 195x390.
TEST(WebImageMeasure, OptimalSizeKeepsTheProportionsWithinTheLimits) {
    const std::pair<WebImageSize, WebImageSize> cases[] = {
        {{600, 300}, {600, 300}},   // fits
        {{1280, 640}, {640, 320}},  // the width decides
        {{390, 780}, {195, 390}},   // the height decides
        {{640, 390}, {640, 390}},   // exactly at both limits
        {{1000, 1000}, {389, 389}}, // 389.99... cut toward zero
    };
    for (const auto& [current, optimal] : cases)
        EXPECT_EQ(optimalWebSize(current), optimal) << current.width << "x" << current.height;
}

// 1600x1200 is limited by its height: the factor 390/1200 scales the width to 520. Unreadable
// content and a missing file both give no result.
TEST(WebImageMeasure, ReadsTheFullSizeOfAPicture) {
    const auto large = measureWebImage(std::string(QUILLET_TEST_DATA_DIR) + "/imaging/large.jpg");
    ASSERT_TRUE(large);
    EXPECT_EQ(large->current, (WebImageSize{1600, 1200}));
    EXPECT_EQ(large->optimal, (WebImageSize{520, 390}));

    testing_support::TempDir dir;
    publish_test::writeGif(dir / "wide.gif", 700, 3);
    EXPECT_EQ(measureWebImage(dir.str("wide.gif"))->current, (WebImageSize{700, 3}));
    testing_support::writeFile(dir / "broken.jpg", "not a picture");
    EXPECT_FALSE(measureWebImage(dir.str("broken.jpg")));
    EXPECT_FALSE(measureWebImage(dir.str("missing.gif")));
}

// A path inside the project folder loses that prefix and its separator; any other path stays
// absolute.
TEST(WebImageMeasure, ListTextIsThePathBelowTheProjectFolder) {
    EXPECT_EQ(webImageListText("/web/image/beach.jpg", "/web"), "image/beach.jpg");
    EXPECT_EQ(webImageListText("/other/beach.jpg", "/web"), "/other/beach.jpg");
}
