/*
 * Turns pictures into QImages for the dialogs. Files go through the platform image decoder and are
 * copied row by row into RGBA images. The built-in buttons, background and slider come from the
 * template artwork as 0xRRGGBB pixels that are made opaque here. The placeholder and the sample
 * pictures are drawn with QPainter at fixed small sizes.
 */
#include "skinc/gui/Pictures.h"

#include "skinc/tools/TemplateArtwork.h"

#include "platform/imaging/ImageDecoder.h"
#include "platform/text/Paths.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace tessel::gui {
namespace {

QImage fromRgba(const platform::RgbaImage& image) {
    QImage out(image.width(), image.height(), QImage::Format_RGBA8888);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(out.scanLine(y), image.row(y), image.stride());
    return out;
}

QImage fromArtwork(const artwork::Picture& picture) {
    QImage out(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            out.setPixel(x, y,
                         0xFF000000u |
                             picture.pixels[static_cast<std::size_t>(y) * picture.width + x]);
    return out;
}

constexpr QColor kWindowColor(0x2A, 0x35, 0x50);
constexpr QColor kMarkColor(0xE0, 0x40, 0x30);

} // namespace

QImage loadPicture(const std::string& path) {
    // An empty path returns a null image without touching the file system.
    if (path.empty()) return {};
    const auto result = platform::decodeImageFile(platform::toFsPath(path));
    // A failed decode also gives a null image, so callers can test isNull or compare sizes.
    if (!result) return {};
    return fromRgba(result.decoded->image);
}

QImage builtinButton(std::string_view glyph) {
    return fromArtwork(artwork::button(std::string(glyph), artwork::ButtonState::Idle));
}

QImage builtinBackground() {
    return fromArtwork(artwork::background());
}

QImage builtinVolumeBar() {
    QImage bar = fromArtwork(artwork::sliderBackground());
    const QImage knob = fromArtwork(artwork::sliderButton());
    QPainter p(&bar);
    // Centres the knob on the bar using integer division: a 100 x 20 bar with a 10 x 10 knob draws
    // the knob at (45, 5).
    p.drawImage((bar.width() - knob.width()) / 2, (bar.height() - knob.height()) / 2, knob);
    return bar;
}

QImage placeholderPicture(int width, int height) {
    // Sizes below 1 are raised to 1 so the image is never null. The grey border and both diagonals
    // form a crossed box.
    QImage out(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    out.fill(QColor(0xD0, 0xD0, 0xD0));
    QPainter p(&out);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(0, 0, out.width() - 1, out.height() - 1);
    p.drawLine(0, 0, out.width() - 1, out.height() - 1);
    p.drawLine(0, out.height() - 1, out.width() - 1, 0);
    return out;
}

// Three built-in buttons 50 pixels apart, with a dimension line from x 10 to 60 and the letter "d"
// drawn beneath them.
static QImage spacingPicture() {
    QImage out(160, 40, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter q(&out);
    q.setPen(Qt::black);
    for (int i = 0; i < 3; ++i)
        q.drawImage(10 + i * 50, 4, builtinButton(i == 0 ? "first" : i == 1 ? "back" : "stop"));
    q.drawLine(10, 32, 60, 32);
    q.drawLine(10, 28, 10, 36);
    q.drawLine(60, 28, 60, 36);
    q.drawText(32, 30, "d");
    return out;
}

QImage samplePicture(Sample sample) {
    // Spacing has its own wider picture; every other sample shares the 64 x 48 window filled with
    // kWindowColor.
    if (sample == Sample::Spacing) return spacingPicture();
    QImage out(64, 48, QImage::Format_RGB32);
    out.fill(kWindowColor);
    QPainter p(&out);
    p.setPen(Qt::NoPen);
    switch (sample) {
    case Sample::Background:
        for (int y = 0; y < 48; ++y)
            p.fillRect(0, y, 64, 1, QColor(0x30 + y * 2, 0x50 + y, 0x90));
        break;
    case Sample::Canvas:
        p.fillRect(4, 4, 56, 32, kMarkColor);
        break;
    case Sample::StatusBar:
        p.fillRect(4, 4, 56, 32, QColor(0x10, 0x10, 0x10));
        p.fillRect(3, 39, 34, 5, kMarkColor);
        break;
    case Sample::InfoArea:
        p.fillRect(4, 4, 56, 32, QColor(0x10, 0x10, 0x10));
        p.fillRect(6, 26, 52, 8, kMarkColor);
        break;
    case Sample::Logo:
        p.fillRect(4, 4, 56, 32, QColor(0x10, 0x10, 0x10));
        p.fillRect(24, 6, 16, 8, kMarkColor);
        break;
    case Sample::Spacing:
        // Already returned above; the case is listed so the switch names every value.
        break;
    }
    return out;
}

} // namespace tessel::gui
