// The window's picture below its design: the background around the canvas, the canvas image on
// the canvas, and the canvas colour where an image fitted for an earlier window size leaves room,
// painted over a colour that none of them has, so a part left unpainted shows. A decoded picture
// fitted to its place: reduced by averaging, enlarged bilinearly, kept as it is at its size.
#include "player/gui/PlayerPicture.h"

#include <QPainter>

#include <cstdint>

#include <gtest/gtest.h>

namespace orvane {
namespace {

const QColor kBackground(160, 160, 160);
const QColor kCanvas(0, 0, 128);
const QColor kPicture(0, 200, 0);
const QColor kUnpainted(255, 0, 255);

QColor at(const QImage& image, int x, int y) {
    return image.pixelColor(x, y).toRgb();
}

TEST(PlayerBackdrop, TheCanvasImageLiesOnTheCanvasAndTheColoursAroundIt) {
    quillet::ShowSettings settings;
    settings.bgColor = quillet::makeColor(160, 160, 160);
    settings.useCanvasColor = 1;
    settings.canvasColor = quillet::makeColor(0, 0, 128);
    DesignLayout layout;
    layout.canvas = {20, 10, 100, 60}; // right edge x = 119, foot y = 69
    struct Case {
        const char* name;
        QSize shown; // empty: no image yet
        bool fillsCanvas;
    };
    const Case cases[] = {
        {"fitted to the canvas", {100, 60}, true},
        {"fitted for a smaller window", {50, 30}, false},
        {"fitted for a larger window", {140, 90}, true},
        {"no image yet", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage shown;
        if (!c.shown.isEmpty()) {
            shown = QImage(c.shown, QImage::Format_ARGB32_Premultiplied);
            shown.fill(kPicture);
        }
        QImage window(160, 100, QImage::Format_RGB32);
        window.fill(kUnpainted);
        QPainter painter(&window);
        paintBackdrop(painter, window.size(), settings, layout, nullptr, shown, QImage());
        painter.end();

        for (const QPoint p :
             {QPoint(0, 0), QPoint(19, 40), QPoint(120, 40), QPoint(60, 70), QPoint(159, 99)})
            EXPECT_EQ(at(window, p.x(), p.y()), kBackground) << p.x() << "," << p.y();
        EXPECT_EQ(at(window, 20, 10), c.shown.isEmpty() ? kCanvas : kPicture);
        EXPECT_EQ(at(window, 119, 69), c.fillsCanvas ? kPicture : kCanvas);
        int unpainted = 0;
        for (int y = 0; y < window.height(); ++y)
            for (int x = 0; x < window.width(); ++x)
                unpainted += at(window, x, y) == kUnpainted;
        EXPECT_EQ(unpainted, 0);
    }
}

// A decoded picture of width x height whose pixels come from the function, RGBA.
DisplayPicture pictureOf(int width, int height, QRgb (*pixel)(int x, int y)) {
    DisplayPicture picture;
    picture.image = platform::RgbaImage(width, height);
    picture.fullSize = {width, height};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb p = pixel(x, y);
            std::uint8_t* out = picture.image.row(y) + static_cast<std::size_t>(x) * 4;
            out[0] = static_cast<std::uint8_t>(qRed(p));
            out[1] = static_cast<std::uint8_t>(qGreen(p));
            out[2] = static_cast<std::uint8_t>(qBlue(p));
            out[3] = static_cast<std::uint8_t>(qAlpha(p));
        }
    return picture;
}

TEST(PlayerFittedPicture, ReducedByAveragingEnlargedBilinearlyAndKeptAtItsSize) {
    // Black and white columns: averaged to grey when halved; a ramp between them when enlarged.
    const DisplayPicture columns =
        pictureOf(4, 2, [](int x, int) { return x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0); });
    QImage half = fittedPicture(columns, QSize(2, 1), PictureFit::Canvas);
    ASSERT_EQ(half.size(), QSize(2, 1));
    EXPECT_EQ(half.format(), QImage::Format_ARGB32_Premultiplied);
    for (const int x : {0, 1})
        EXPECT_NEAR(qGray(half.pixel(x, 0)), 128, 1) << x;

    const DisplayPicture pair =
        pictureOf(2, 1, [](int x, int) { return x ? qRgb(200, 100, 0) : qRgb(0, 100, 200); });
    const QImage wide = fittedPicture(pair, QSize(8, 4), PictureFit::Canvas);
    ASSERT_EQ(wide.size(), QSize(8, 4));
    // The outer quarters keep the edge pixels, the middle blends them evenly.
    EXPECT_EQ(wide.pixel(0, 0), qRgb(0, 100, 200));
    EXPECT_EQ(wide.pixel(7, 3), qRgb(200, 100, 0));
    int previous = -1;
    for (int x = 0; x < 8; ++x) {
        const int red = qRed(wide.pixel(x, 2));
        EXPECT_GE(red, previous) << x;
        EXPECT_EQ(qRed(wide.pixel(x, 2)) + qBlue(wide.pixel(x, 2)), 200) << x;
        previous = red;
    }
    // At its own size a half-transparent picture stays as it is, premultiplied.
    const DisplayPicture glass = pictureOf(3, 2, [](int, int) { return qRgba(200, 0, 100, 128); });
    const QImage same = fittedPicture(glass, QSize(3, 2), PictureFit::OwnSize);
    ASSERT_EQ(same.size(), QSize(3, 2));
    EXPECT_EQ(same.pixel(2, 1), qPremultiply(qRgba(200, 0, 100, 128)));
    // A picture without pixels, or no room, gives no image.
    EXPECT_TRUE(fittedPicture(DisplayPicture{}, QSize(10, 10), PictureFit::Canvas).isNull());
}

} // namespace
} // namespace orvane
