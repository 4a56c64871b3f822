/*
 * Draws the grid with QPainter from the list's items and the layout's cell rectangles. paintGrid
 * clears the exposed area, works out which rows it covers and hands each cell that meets it to
 * paintCell. paintCell takes the picture from thumbImage and draws the name line with cellNameFont
 * and shortenedToWidth. The reorder marker is drawn separately, and reorderMarkerArea bounds it so
 * the caller can repaint only that area.
 */
#include "editor/gui/grid/GridPainting.h"

#include "editor/views/CThumbList.h"
#include "editor/views/GridActions.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace quillet {

QImage thumbImage(const ThumbContent& content) {
    // A missing or empty picture gives a null image, which callers check before drawing.
    if (!content.picture || content.picture->empty()) return {};
    const platform::RgbaImage& picture = *content.picture;
    QImage image(picture.data(), picture.width(), picture.height(),
                 static_cast<qsizetype>(picture.stride()), QImage::Format_RGBA8888);
    if (content.pictureSize.width > 0 && picture.width() != content.pictureSize.width)
        image.setDevicePixelRatio(static_cast<double>(picture.width()) / content.pictureSize.width);
    return image;
}

QFont cellNameFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(9);
    font.setWeight(QFont::Normal);
    return font;
}

QString shortenedToWidth(QString text, const QFontMetrics& metrics, int width) {
    // Each pass cuts 4 characters, counting a ".." added before, so "abcdefgh" becomes "abcd..",
    // then "ab..", then ".."; ".." is returned even when it is still too wide.
    while (metrics.horizontalAdvance(text) > width && text != QLatin1String("..")) {
        qsizetype keep = std::max<qsizetype>(text.size() - 4, 0);
        // Never split a character that takes two UTF-16 units.
        if (keep > 0 && text.at(keep).isLowSurrogate()) --keep;
        text = text.left(keep) + QStringLiteral("..");
    }
    return text;
}

namespace {

QString fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return QString::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1));
}

void paintCell(QPainter& painter, const CThumbItem& item, const QRect& cell) {
    const ThumbContent& content = item.content;
    // A cell whose content is not loaded gets only its grey outline; the adjusted rectangle keeps
    // the 1-pixel frame inside the cell.
    if (!content.loaded) {
        painter.setPen(kCellGrey);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        return;
    }
    painter.fillRect(cell, item.selected ? kSelectedCellColour : kCellGrey);
    const QImage image = thumbImage(content);
    if (!image.isNull())
        painter.drawImage(QRect(cell.left() + content.pictureOffset.x,
                                cell.top() + content.pictureOffset.y, content.pictureSize.width,
                                content.pictureSize.height),
                          image);
    // Image cells show no name; the other kinds get it on one line, centred, with its bottom row 4
    // pixels above the cell's bottom row.
    if (content.kind == ThumbKind::Image) return;
    painter.setFont(cellNameFont());
    const QFontMetrics metrics = painter.fontMetrics();
    const QString name = shortenedToWidth(fileNameOf(item.path), metrics, content.innerWidth);
    const int width = metrics.horizontalAdvance(name);
    const int top = cell.bottom() + 1 - metrics.height() - 4;
    painter.setPen(Qt::black);
    // A cell at left 0 and 100 wide, with a name 40 pixels wide, puts the text at x 30.
    painter.drawText(QRect(cell.left() + (cell.width() - width) / 2, top, width, metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name);
}

} // namespace

void paintGrid(QPainter& painter, const CThumbList& list, const ThumbLayout& layout,
               const QRect& visible) {
    painter.fillRect(visible, Qt::white);
    const std::size_t count = list.count();
    // A cell size of zero would divide by zero below, so only the white ground is drawn.
    if (count == 0 || layout.cell <= 0) return;
    // Only the rows in sight: the cost of a paint does not grow with the list.
    const int firstRow = std::max(visible.top() / layout.cell, 0);
    const int lastRow = std::max(visible.bottom() / layout.cell, 0);
    const std::size_t columns = static_cast<std::size_t>(layout.columns);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (std::size_t column = 0; column < columns; ++column) {
            const std::size_t index = static_cast<std::size_t>(row) * columns + column;
            // Indexes grow row by row, so the first one past the end means no later cell exists.
            if (index >= count) return;
            const Rect r = layout.cellRect(index);
            const QRect cell(r.left, r.top, r.width(), r.height());
            if (!cell.intersects(visible)) continue;
            paintCell(painter, *list.item(index), cell);
        }
    }
}

void paintReorderMarker(QPainter& painter, const Rect& marker) {
    // save and restore keep the antialiasing change and the pen from reaching later drawing with
    // this painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const MarkerLine& line : reorderMarkerLines(marker)) {
        // Both ends drawn: a cosmetic pen of width 1 without antialiasing covers whole pixels.
        QPen pen(QColor::fromRgb(line.rgb), 1);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLine(line.x1, line.y1, line.x2, line.y2);
    }
    painter.restore();
}

QRect reorderMarkerArea(const Rect& marker) {
    // One pixel of margin on each side: a marker at (10, 20), 5 by 30, repaints (9, 19), 7 by 32.
    return QRect(marker.left, marker.top, marker.width(), marker.height()).adjusted(-1, -1, 1, 1);
}

} // namespace quillet
