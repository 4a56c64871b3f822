/*
 * Draws one of three fixed landscape scenes into a new image of the requested size: a sky
 * gradient, a sun with a soft glow, and two wavy hills. samplePicture picks a row of the scene
 * table and paints back to front, so each later shape covers the earlier ones. hill builds each
 * hill as a closed outline that fills everything below its crest.
 */
#include "player/gui/SamplePictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace orvane {
namespace {

// Hills under a sky with a sun: the colours of day, evening and night.
struct Scene {
    QColor skyTop, skyBottom, sun, farHill, nearHill;
    qreal sunHeight; // 0 = at the horizon, 1 = at the top
};

// Tied to the header's count, so the modulo in samplePicture reaches every row and no more.
constexpr int kScenes = kSamplePictureCount;
const Scene kSceneTable[kScenes] = {
    {QColor(70, 130, 210), QColor(190, 220, 245), QColor(255, 240, 150), QColor(90, 150, 90),
     QColor(50, 110, 60), 0.75},
    {QColor(60, 40, 110), QColor(250, 150, 80), QColor(255, 200, 90), QColor(120, 70, 90),
     QColor(60, 40, 60), 0.25},
    {QColor(10, 15, 45), QColor(40, 60, 110), QColor(235, 235, 220), QColor(30, 45, 70),
     QColor(15, 25, 40), 0.8},
};

// The crest lies between h * base (sine at -1) and h * (base - amplitude) (sine at 1); the wave
// runs 1.3 periods across the width, and phase shifts it sideways in whole periods.
QPainterPath hill(qreal w, qreal h, qreal base, qreal amplitude, qreal phase) {
    QPainterPath path(QPointF(0, h));
    for (int i = 0; i <= 32; ++i) {
        const qreal x = w * i / 32;
        const qreal t = static_cast<qreal>(i) / 32;
        path.lineTo(x,
                    h * base - amplitude * h * (0.5 + 0.5 * std::sin(6.2832 * (t * 1.3 + phase))));
    }
    path.lineTo(w, h);
    path.closeSubpath();
    return path;
}

} // namespace

QImage samplePicture(int which, QSize size) {
    // Wraps any index into 0 .. 2, negatives too: -1 gives ((-1 % 3) + 3) % 3 = 2.
    const Scene& s = kSceneTable[((which % kScenes) + kScenes) % kScenes];
    // A zero or negative size still gives a 1x1 image; no alpha channel is needed, because the sky
    // fills every pixel.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    const qreal w = image.width(), h = image.height();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h * 0.7);
    sky.setColorAt(0, s.skyTop);
    sky.setColorAt(1, s.skyBottom);
    p.fillRect(image.rect(), sky);
    // sunHeight 0 puts the sun at 0.65 h and 1 at 0.15 h; the day row's 0.75 gives 0.275 h.
    const QPointF sunAt(w * 0.7, h * (0.65 - 0.5 * s.sunHeight));
    // The disc's radius is 9% of the shorter side, and the glow's radius is three times that.
    const qreal r = std::min(w, h) * 0.09;
    QRadialGradient glow(sunAt, r * 3);
    glow.setColorAt(0, QColor(s.sun.red(), s.sun.green(), s.sun.blue(), 120));
    glow.setColorAt(1, Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sunAt, r * 3, r * 3);
    p.setBrush(s.sun);
    p.drawEllipse(sunAt, r, r);
    p.setBrush(s.farHill);
    // The far hill's crest lies between 0.58 h and 0.7 h; the near hill, painted after it, sits
    // between 0.75 h and 0.85 h and overlaps it.
    p.drawPath(hill(w, h, 0.7, 0.12, 0.1));
    p.setBrush(s.nearHill);
    p.drawPath(hill(w, h, 0.85, 0.1, 0.55));
    return image;
}

} // namespace orvane
