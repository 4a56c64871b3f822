// The grid's layout in document coordinates: square cells of size T, as many columns as fit.
#pragma once

#include "editor/views/Geometry.h"

#include <cstddef>
#include <vector>

namespace quillet {

// The thumbnail size setting THUMB_SIZE: index 0 to 4 for T = 100, 150, 200, 250, 300.
int thumbCellSizeForIndex(int index);

// Scroll ranges of the view when no list is attached and right after a list was cleared.
inline constexpr Size kScrollRangeWithoutList{300, 300};
inline constexpr Size kScrollRangeAfterClear{20, 20};

struct ThumbLayout {
    int cell = 100;
    int columns = 1;
    int rows = 0;

    // columns = W / T (at least 1), rows = n / columns rounded up.
    static ThumbLayout compute(std::size_t count, int cell, int clientWidth);
    // (columns x T, rows x T): the scroll range.
    Size totalSize() const { return {columns * cell, rows * cell}; }
    // Item i in column i mod c and row i / c: (col T + 1, row T + 1) to (col T + T, row T + T).
    Rect cellRect(std::size_t index) const;
};

// The order in which a run makes the items of a grid scrolled down by scrollTop pixels: the
// rows in sight first (top to bottom) and on below them to the end, then the items above them,
// nearest first. Every index below count comes once; at the top it is simply 0, 1, 2 ...
std::vector<std::size_t> visibleFirstOrder(std::size_t count, const ThumbLayout& layout,
                                           int scrollTop);

} // namespace quillet
