/*
 * Turns a grid's scroll position into ranges of item indexes. rowsInSight maps pixels to the first
 * and last row the view touches. itemsOfRows widens those rows to item indexes, clipped to the
 * count. keptPictureRange adds as many rows around the sight rows as the byte budget pays for,
 * split above and below. largestPictureBytes gives the size of one picture, which callers can pass
 * to that budget.
 */
#include "editor/views/ThumbPictureWindow.h"

#include <algorithm>
#include <cmath>

namespace quillet {
namespace {

struct RowSpan {
    std::size_t first = 0; // rows first .. last, both in sight
    std::size_t last = 0;
};

std::size_t columnsOf(const ThumbLayout& layout) {
    return static_cast<std::size_t>(std::max(layout.columns, 1));
}

// Callers must pass a count above zero, since rows - 1 would wrap. Example: count 10 and 4 columns
// give 3 rows; with cell 200, scrollTop 450 and viewHeight 300, top is 450 and bottom is 749, so
// first is min(2, 2) = 2 and last is clamp(3, 2, 2) = 2.
RowSpan rowsInSight(std::size_t count, const ThumbLayout& layout, int scrollTop, int viewHeight) {
    const std::size_t rows = (count + columnsOf(layout) - 1) / columnsOf(layout);
    const std::size_t cell = static_cast<std::size_t>(std::max(layout.cell, 1));
    const std::size_t top = static_cast<std::size_t>(std::max(scrollTop, 0));
    const std::size_t bottom = top + static_cast<std::size_t>(std::max(viewHeight, 1)) - 1;
    RowSpan span;
    // Scrolled past the end, both bounds fall back to the last row.
    span.first = std::min(top / cell, rows - 1);
    span.last = std::clamp(bottom / cell, span.first, rows - 1);
    return span;
}

ItemRange itemsOfRows(std::size_t count, const ThumbLayout& layout, RowSpan rows) {
    // The last row may be partial: rows 2 to 2 with 4 columns and count 10 give items 8 to 10.
    return {rows.first * columnsOf(layout), std::min((rows.last + 1) * columnsOf(layout), count)};
}

} // namespace

ItemRange itemsInSight(std::size_t count, const ThumbLayout& layout, int scrollTop,
                       int viewHeight) {
    if (count == 0) return {};
    return itemsOfRows(count, layout, rowsInSight(count, layout, scrollTop, viewHeight));
}

ItemRange keptPictureRange(std::size_t count, const ThumbLayout& layout, int scrollTop,
                           int viewHeight, std::size_t bytesPerPicture, std::size_t budgetBytes) {
    if (count == 0) return {};
    const std::size_t columns = columnsOf(layout);
    const std::size_t rows = (count + columns - 1) / columns;
    const RowSpan sight = rowsInSight(count, layout, scrollTop, viewHeight);
    const std::size_t inSight = sight.last - sight.first + 1;
    const std::size_t rowBytes = std::max<std::size_t>(bytesPerPicture, 1) * columns;
    // What the budget holds, but never less than a screen above and one below.
    const std::size_t around = std::max(budgetBytes / rowBytes, 3 * inSight) - inSight;
    std::size_t above = around / 2;
    std::size_t below = around - above;
    // A side cut short by the list's end gives the rest to the other side.
    if (above > sight.first) {
        below += above - sight.first;
        above = sight.first;
    }
    const std::size_t rowsBelow = rows - 1 - sight.last;
    if (below > rowsBelow) {
        // The surplus goes back above, but never past row 0, so a list shorter than the range
        // keeps all its rows.
        above = std::min(above + (below - rowsBelow), sight.first);
        below = rowsBelow;
    }
    return itemsOfRows(count, layout, {sight.first - above, sight.last + below});
}

std::size_t largestPictureBytes(int cell, double pixelRatio) {
    // Cell 200 at ratio 2 gives 195 * 2 = 390, so 390 * 390 * 4 = 608400 bytes; ratios under 1
    // count as 1.
    const double inner = std::max(cell - 5, 1) * std::max(pixelRatio, 1.0);
    const auto side = static_cast<std::size_t>(std::ceil(inner));
    return side * side * 4;
}

} // namespace quillet
