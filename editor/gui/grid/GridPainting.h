// Drawing of the grid's cells: a white ground, each loaded cell filled grey (or in the
// selection colour) with its picture centred, a grey frame for a cell not made yet, and for a
// clip or sub-show its file name under the picture, shortened to the cell.
#pragma once

#include "editor/views/Geometry.h"
#include "editor/views/ThumbLayout.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QFontMetrics;
class QPainter;

namespace platform {
class RgbaImage;
}

namespace quillet {

class CThumbList;
struct ThumbContent;

// 0x4080C0 in the red-in-the-low-byte layout of the settings: red 0xC0, green 0x80, blue 0x40.
inline const QColor kSelectedCellColour{0xC0, 0x80, 0x40};
inline const QColor kCellGrey{0x80, 0x80, 0x80};

// The picture of a cell as a QImage over the item's pixels (no copy); its device pixel ratio
// says how many of its pixels make one logical pixel of the cell.
QImage thumbImage(const ThumbContent& content);

// The font of the names under clips and sub-shows (Arial, 9 pixels high, normal weight).
QFont cellNameFont();

// While the text is wider than the width, its last 4 characters go and ".." is appended.
QString shortenedToWidth(QString text, const QFontMetrics& metrics, int width);

// Paints the cells of the list that meet `visible` (document coordinates) onto a painter whose
// origin is the document's; the area itself is cleared to white first.
void paintGrid(QPainter& painter, const CThumbList& list, const ThumbLayout& layout,
               const QRect& visible);

// The insertion bar of a reorder drag (red bars and stem, white lines beside the stem) at the
// marker rectangle, in the painter's coordinates.
void paintReorderMarker(QPainter& painter, const Rect& marker);
// The area the marker's lines cover (what to repaint when it moves or goes).
QRect reorderMarkerArea(const Rect& marker);

} // namespace quillet
