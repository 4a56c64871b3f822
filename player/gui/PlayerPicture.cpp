#include "player/gui/PlayerPicture.h"

#include "platform/imaging/ImageTransforms.h"
#include "player/gui/DesignPainter.h"
#include "player/gui/PlayerWindowParts.h"
#include "player/res/Strings.h"

#include <QRegion>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orvane {
namespace {

ConstFrame constFrame(const QImage& image) {
    return {reinterpret_cast<const std::uint32_t*>(image.constBits()), image.width(),
            image.height(), static_cast<std::size_t>(image.bytesPerLine() / 4)};
}

Frame mutableFrame(QImage& image) {
    return {reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
            static_cast<std::size_t>(image.bytesPerLine() / 4)};
}

// The picture as premultiplied ARGB32, the format the window draws fastest.
QImage premultiplied(const platform::RgbaImage& rgba) {
    QImage out(rgba.width(), rgba.height(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < rgba.height(); ++y) {
        const std::uint8_t* in = rgba.row(y);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < rgba.width(); ++x, in += 4)
            line[x] = qPremultiply(qRgba(in[0], in[1], in[2], in[3]));
    }
    return out;
}

// A premultiplied picture enlarged (or stretched) bilinearly to width x height, pixel centres
// mapped onto pixel centres.
QImage enlarged(const QImage& source, int width, int height) {
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    const auto along = [](int target, int from, int i, int& a, int& b, int& weight) {
        // The source position of target pixel i in 1/256 steps, clamped to the edge pixels.
        const double at = std::clamp((i + 0.5) * from / target - 0.5, 0.0, from - 1.0);
        a = static_cast<int>(at);
        b = std::min(a + 1, from - 1);
        weight = static_cast<int>((at - a) * 256 + 0.5);
    };
    std::vector<int> left(static_cast<std::size_t>(width)), right(left.size()), wx(left.size());
    for (int x = 0; x < width; ++x)
        along(width, source.width(), x, left[static_cast<std::size_t>(x)],
              right[static_cast<std::size_t>(x)], wx[static_cast<std::size_t>(x)]);
    const auto mix = [](QRgb p, QRgb q, int w) {
        // Each channel p + (q - p) * w / 256, all four at once in two lanes.
        const std::uint32_t rb = ((p & 0xFF00FFu) * (256 - w) + (q & 0xFF00FFu) * w) >> 8;
        const std::uint32_t ag = (((p >> 8) & 0xFF00FFu) * (256 - w) + ((q >> 8) & 0xFF00FFu) * w);
        return (rb & 0xFF00FFu) | (ag & 0xFF00FF00u);
    };
    for (int y = 0; y < height; ++y) {
        int top = 0, bottom = 0, wy = 0;
        along(height, source.height(), y, top, bottom, wy);
        const auto* upper = reinterpret_cast<const QRgb*>(source.constScanLine(top));
        const auto* lower = reinterpret_cast<const QRgb*>(source.constScanLine(bottom));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const auto i = static_cast<std::size_t>(x);
            line[x] = mix(mix(upper[left[i]], upper[right[i]], wx[i]),
                          mix(lower[left[i]], lower[right[i]], wx[i]), wy);
        }
    }
    return out;
}

} // namespace

QImage fittedPicture(const DisplayPicture& picture, QSize target, PictureFit fit) {
    // Made with plain loops on the calling thread, without Qt's image functions: Qt's scaling,
    // its format conversions and its painter split large images over a thread pool that the
    // whole program shares, whose threads keep the priority of the thread that started them.
    // The preloader, which works below the window's priority, would start them low, and the
    // window's own painting, which waits for its parts there, would then stall under load.
    const platform::RgbaImage& rgba = picture.image;
    const platform::PixelSize fitted =
        fittedSize(picture.fullSize, {target.width(), target.height()}, fit);
    if (fitted.width < 1 || fitted.height < 1 || rgba.empty()) return {};
    // Reduced by averaging the source pixels under each target pixel, enlarged bilinearly.
    const bool reduce = fitted.width <= rgba.width() && fitted.height <= rgba.height() &&
                        (fitted.width != rgba.width() || fitted.height != rgba.height());
    const platform::RgbaImage reduced =
        reduce ? platform::resampled(rgba, fitted.width, fitted.height) : platform::RgbaImage();
    const QImage source = premultiplied(reduce ? reduced : rgba);
    if (source.width() == fitted.width && source.height() == fitted.height) return source;
    return enlarged(source, fitted.width, fitted.height);
}

QImage emptyCanvas(QSize size, const quillet::ShowSettings& settings) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(canvasColour(settings));
    return image;
}

QImage composeCanvas(QSize size, const quillet::ShowSettings& settings, const PlaylistEntry& entry,
                     const CanvasContent& content, const QString& copyright) {
    QImage image = emptyCanvas(size, settings);
    QPainter painter(&image);
    const QRect all(QPoint(0, 0), image.size());
    QString message;
    if (entry.kind == EntryKind::Missing) {
        message = QString::fromStdString(
            entry.problem.empty() ? textWith(kFileNotFoundPage, {entry.path}) : entry.problem);
    } else if (entry.kind == EntryKind::Clip) {
        // The clip's frames are drawn over the empty canvas; one that could not be played
        // says so when the show reports errors.
        if (!content.clipError.isEmpty() && settings.showError)
            message = QString::fromStdString(
                textWith(kClipCannotBePlayed, {entry.path, content.clipError.toStdString()}));
    } else if (!content.picture.isNull()) {
        const QImage& picture = content.picture;
        const QPoint at((image.width() - picture.width()) / 2,
                        (image.height() - picture.height()) / 2);
        painter.drawImage(at, picture);
        if (!copyright.isEmpty()) {
            QFont font = painter.font();
            font.setPixelSize(std::max(10, picture.height() / 40));
            painter.setFont(font);
            // On the picture when it fits there, else at the foot of the canvas.
            const QRect pictureRect(at, picture.size());
            const bool fits =
                painter.fontMetrics().horizontalAdvance(copyright) + 16 <= picture.width() &&
                painter.fontMetrics().height() + 12 <= picture.height();
            const QRect textRect = (fits ? pictureRect : all).adjusted(8, 8, -8, -6);
            painter.setPen(QColor(0, 0, 0, 160));
            painter.drawText(textRect.translated(1, 1), Qt::AlignRight | Qt::AlignBottom,
                             copyright);
            painter.setPen(QColor(255, 255, 255, 220));
            painter.drawText(textRect, Qt::AlignRight | Qt::AlignBottom, copyright);
        }
        // A picture that ended early is shown as far as it goes, and said so.
        if (content.incomplete && settings.showError)
            message = QString::fromStdString(textWith(kPictureIncomplete, {entry.path}));
    } else if (settings.showError) {
        message = content.error;
    }
    if (!message.isEmpty()) {
        // Readable at any screen size: about a thirty-sixth of the canvas's height.
        QFont font = painter.font();
        font.setPixelSize(std::max(12, image.height() / 36));
        painter.setFont(font);
        const int margin = std::max(20, image.height() / 30);
        const QRect area = all.adjusted(margin, margin, -margin, -margin);
        const QRect box = painter.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, message);
        // On a shaded box, so that it reads over a picture too.
        const bool light = canvasColour(settings).lightness() > 128;
        painter.fillRect(box.adjusted(-margin / 2, -margin / 2, margin / 2, margin / 2),
                         light ? QColor(255, 255, 255, 200) : QColor(0, 0, 0, 170));
        painter.setPen(light ? Qt::black : Qt::white);
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, message);
    }
    painter.end();
    return image;
}

void composeChange(const TransitionPlan& plan, bool fadeOutPhase, double progress,
                   const QImage& leaving, const QImage& background, const QImage& coming,
                   QImage& out) {
    if (fadeOutPhase)
        composeEffect(plan.fadeOut, progress, constFrame(leaving), constFrame(background),
                      mutableFrame(out));
    else
        composeEffect(plan.fadeIn, progress, constFrame(plan.fadeOut ? background : leaving),
                      constFrame(coming), mutableFrame(out));
}

void paintBackdrop(QPainter& painter, QSize window, const quillet::ShowSettings& settings,
                   const DesignLayout& layout, const LoadedSkin* skin, const QImage& shown,
                   const QImage& clipFrame) {
    const QRect canvas(layout.canvas.x, layout.canvas.y, layout.canvas.width, layout.canvas.height);
    // The canvas image is opaque: where it covers the canvas, the colours below it would only
    // be painted over. They are painted around it, which spares two passes over the canvas in
    // every frame of a change; an image that does not cover it (one fitted for an earlier
    // window size) gets its colours below it.
    const QSizeF shownSize = shown.isNull() ? QSizeF() : shown.deviceIndependentSize();
    const bool covered = !shown.isNull() && shownSize.width() >= canvas.width() &&
                         shownSize.height() >= canvas.height();
    painter.save();
    if (covered)
        painter.setClipRegion(QRegion(QRect(QPoint(0, 0), window)).subtracted(canvas),
                              Qt::IntersectClip);
    painter.fillRect(QRect(QPoint(0, 0), window), toQColor(settings.bgColor));
    if (skin) paintSkinBackground(painter, *skin, window.width(), window.height());
    painter.restore();
    if (!covered) painter.fillRect(canvas, canvasColour(settings));
    if (shown.isNull()) return;
    // Copied, not blended: nothing below it shows through an opaque image.
    painter.save();
    painter.setClipRect(canvas, Qt::IntersectClip);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(canvas.topLeft(), shown); // frames carry the screen's pixel ratio
    painter.restore();
    if (!clipFrame.isNull()) {
        // The clip fills the canvas as far as its shape allows.
        const QSize size = clipFrame.size().scaled(canvas.size(), Qt::KeepAspectRatio);
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(
            QRect(canvas.center() - QPoint(size.width() / 2, size.height() / 2), size), clipFrame);
        painter.restore();
    }
}

QString statusLine(const Playlist& playlist, std::size_t index, bool paused) {
    if (playlist.entries.empty() || index >= playlist.entries.size()) return {};
    const PlaylistEntry& entry = playlist.entries[index];
    QString status = QStringLiteral("%1 / %2").arg(index + 1).arg(playlist.entries.size());
    if (playlist.settings.showPath)
        status += QStringLiteral("   ") +
                  QString::fromStdString(displayName(entry.path, playlist.settings.showFileType));
    if (paused) status += QStringLiteral("   ") + QString::fromUtf8(text(kPaused));
    return status;
}

QFont infoFont(const quillet::ShowSettings& s) {
    QFont font(QString::fromStdString(s.infoFontName));
    font.setPointSize(std::clamp(s.infoFontSize, 4, 200));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(s.infoFontStyle, 100, 900)));
    font.setItalic(s.infoFontItalic != 0);
    return font;
}

QSize infoWindowSize(const quillet::ShowSettings& s) {
    return QSize(std::clamp(s.infoWidth, 100, 1600), std::clamp(s.infoHeight, 30, 400));
}

void paintInfoPanel(QPainter& painter, QRect area, const quillet::ShowSettings& settings,
                    const QString& text, QColor background) {
    painter.save();
    painter.fillRect(area, background);
    painter.setClipRect(area);
    painter.setFont(infoFont(settings));
    painter.setPen(toQColor(settings.infoTextColor));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    painter.restore();
}

DesignLayout designLayoutFor(const quillet::ShowSettings& s, int width, int height, bool preview) {
    return layoutDesign(s.skin, width, height, s.showButtons != 0, s.showPath != 0 && !preview,
                        s.buttonPos);
}

} // namespace orvane
