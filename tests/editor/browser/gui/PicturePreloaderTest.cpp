// The viewer's preparation ahead: a picture prepared on the worker is taken whole by the
// window's thread, only for the path it was started for; a preparation dropped for another
// path or left running at the end is waited for, never left behind. Run under
// ThreadSanitizer as part of threaded_tests.
#include "editor/gui/browser/ViewerPicture.h"
#include "platform/imaging/JpegWriter.h"
#include "platform/imaging/PngWriter.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>

#include <QColor>

#include <string>

using namespace quillet;

namespace {

std::string writePicture(const testing_support::TempDir& dir, const char* name, int w, int h) {
    const std::string path = (dir / name).string();
    EXPECT_TRUE(platform::writePng(platform::RgbaImage(w, h, {200, 30, 30, 255}), path));
    return path;
}

const PictureTarget kTarget{{1024, 768, 0, 0}, 1.0, std::nullopt, false};

// A photograph of four coloured quarters (red, green / blue, white as stored) that its EXIF
// orientation 6 turns a quarter clockwise: upright, blue is top left and red top right.
std::string writeTurnedPhoto(const testing_support::TempDir& dir, int w, int h) {
    platform::RgbaImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2;
            const bool bottom = y >= h / 2;
            image.setPixel(
                x, y,
                bottom
                    ? (right ? platform::Rgba{255, 255, 255, 255} : platform::Rgba{0, 0, 255, 255})
                    : (right ? platform::Rgba{0, 255, 0, 255} : platform::Rgba{255, 0, 0, 255}));
        }
    const auto path = dir / "turned.jpg";
    EXPECT_TRUE(platform::writeJpeg(image, path, 90));
    std::string bytes = testing_support::readFile(path);
    // APP1 "Exif": a little-endian TIFF header and one IFD entry, Orientation (0x0112) = 6.
    const std::string tiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 26);
    const std::string payload = std::string("Exif\0\0", 6) + tiff;
    const std::size_t length = payload.size() + 2;
    const std::string app1 = std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) +
                             static_cast<char>(length & 0xFF) + payload;
    bytes.insert(2, app1); // after the start of image
    testing_support::writeFile(path, bytes);
    return path.string();
}

bool near(QRgb pixel, int r, int g, int b) {
    return std::abs(qRed(pixel) - r) < 40 && std::abs(qGreen(pixel) - g) < 40 &&
           std::abs(qBlue(pixel) - b) < 40;
}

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

// A photograph larger than the window decodes at the eighth just above the physical pixels it
// is shown with (3/8 at ratio 1, 6/8 on a screen of ratio 2), upright by its EXIF orientation,
// and is shown at exactly those physical pixels, ready to paint.
TEST(PicturePreloader, APhotoLargerThanTheWindowDecodesByEighthsUprightAndSharp) {
    testing_support::TempDir dir;
    const std::string photo = writeTurnedPhoto(dir, 1600, 1200); // upright 1200 x 1600
    struct Case {
        double ratio;
        QSize decoded; // upright
        QSize shown;
    };
    const Case cases[] = {
        {1.0, {450, 600}, {450, 600}},   // the window: 450 x 600 on a 1000 x 600 screen
        {2.0, {900, 1200}, {900, 1200}}, // the same window in physical pixels
        {1.5, {750, 1000}, {675, 900}},  // 5/8, then scaled down to the physical pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        PicturePreloader preloader;
        preloader.start(photo, "", {{1000, 600, 0, 0}, c.ratio, std::nullopt, false});
        const std::optional<ViewerPicture> taken = preloader.take(photo);
        ASSERT_TRUE(taken);
        ASSERT_TRUE(taken->loaded);
        EXPECT_EQ(taken->width, 1200);
        EXPECT_EQ(taken->height, 1600);
        EXPECT_EQ(taken->drawn, (ViewerRect{0, 0, 450, 600}));
        EXPECT_EQ(taken->decoded.size(), c.decoded);
        EXPECT_EQ(taken->shown.size(), c.shown);
        EXPECT_EQ(taken->shown.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(taken->shown.devicePixelRatio(), c.ratio);
        const QImage& shown = taken->shown;
        const int w = shown.width();
        const int h = shown.height();
        EXPECT_TRUE(near(shown.pixel(w / 4, h / 4), 0, 0, 255)) << "blue top left";
        EXPECT_TRUE(near(shown.pixel(3 * w / 4, h / 4), 255, 0, 0)) << "red top right";
        EXPECT_TRUE(near(shown.pixel(w / 4, 3 * h / 4), 255, 255, 255)) << "white bottom left";
        EXPECT_TRUE(near(shown.pixel(3 * w / 4, 3 * h / 4), 0, 255, 0)) << "green bottom right";
    }
}

// The picture a window opens with: a JPEG tells its upright size (EXIF-turned: the turned one)
// before its pixels are decoded, and the picture follows; a PNG tells none early and is taken
// whole; a missing file ends without a size, as a failure. The note of the end comes once,
// after ended() turned true.
TEST(PictureInPreparation, TellsTheSizeFirstWhereTheFileSaysItEarly) {
    testing_support::TempDir dir;
    struct Case {
        std::string path;
        std::optional<QSize> early;
        bool loaded;
        QSize size;
    };
    const Case cases[] = {
        {writeTurnedPhoto(dir, 1600, 1200), QSize(1200, 1600), true, {1200, 1600}},
        {writePicture(dir, "plain.png", 300, 200), std::nullopt, true, {300, 200}},
        {(dir / "missing.jpg").string(), std::nullopt, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::atomic<int> notes{0};
        PictureInPreparation first;
        first.start(c.path, "", kTarget, [&] {
            EXPECT_TRUE(first.ended());
            ++notes;
        });
        EXPECT_EQ(first.waitForSize(), c.early);
        const ViewerPicture picture = first.take();
        EXPECT_TRUE(first.ended());
        EXPECT_EQ(notes.load(), 1);
        EXPECT_EQ(picture.loaded, c.loaded);
        EXPECT_EQ(picture.failed, !c.loaded);
        EXPECT_EQ(QSize(picture.width, picture.height), c.size);
        EXPECT_EQ(picture.shown.isNull(), !c.loaded);
    }
}
