// The viewer's preparation ahead: a picture prepared on the worker is taken whole by the
// window's thread, only for the path it was started for; a preparation dropped for another
// path or left running at the end is waited for, never left behind. Run under
// ThreadSanitizer as part of threaded_tests.
#include "editor/gui/browser/ViewerPicture.h"
#include "platform/imaging/PngWriter.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

using namespace quillet;

namespace {

std::string writePicture(const testing_support::TempDir& dir, const char* name, int w, int h) {
    const std::string path = (dir / name).string();
    EXPECT_TRUE(platform::writePng(platform::RgbaImage(w, h, {200, 30, 30, 255}), path));
    return path;
}

const PictureTarget kTarget{{1024, 768, 0, 0}, 1.0, std::nullopt, false};

} // namespace

TEST(PicturePreloader, TakesThePicturePreparedForItsPathOnly) {
    testing_support::TempDir dir;
    const std::string first = writePicture(dir, "first.png", 300, 200);
    const std::string second = writePicture(dir, "second.png", 2000, 1000);

    PicturePreloader preloader;
    preloader.start(second, "", kTarget);
    const std::optional<ViewerPicture> taken = preloader.take(second);
    ASSERT_TRUE(taken);
    EXPECT_TRUE(taken->loaded);
    EXPECT_EQ(taken->width, 2000);
    // Prepared for the viewer's window: the screen's width, drawn at its physical pixels.
    EXPECT_EQ(taken->drawn, (ViewerRect{0, 0, 1024, 512}));
    EXPECT_EQ(taken->shown.size(), QSize(1024, 512));
    EXPECT_FALSE(preloader.take(second)); // taken once

    preloader.start(first, "", kTarget);
    EXPECT_FALSE(preloader.take(second)); // another path: dropped
    EXPECT_FALSE(preloader.ready(first));

    preloader.start(first, "", kTarget); // left running: the destructor waits for it
}

TEST(PicturePreloader, AMissingFileIsPreparedAsAFailure) {
    testing_support::TempDir dir;
    PicturePreloader preloader;
    const std::string missing = (dir / "missing.jpg").string();
    preloader.start(missing, "", kTarget);
    const std::optional<ViewerPicture> taken = preloader.take(missing);
    ASSERT_TRUE(taken);
    EXPECT_FALSE(taken->loaded);
    EXPECT_TRUE(taken->failed);
}
