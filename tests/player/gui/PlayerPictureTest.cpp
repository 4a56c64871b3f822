// The window's picture below its design: the background around the canvas, the canvas image on
// the canvas, and the canvas colour where an image fitted for an earlier window size leaves room.
// Painted over a colour that none of them has, so a part left unpainted shows.
#include "player/gui/PlayerPicture.h"

#include <QPainter>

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

} // namespace
} // namespace orvane
