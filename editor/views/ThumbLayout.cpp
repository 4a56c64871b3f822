#include "editor/views/ThumbLayout.h"

#include <algorithm>

namespace quillet {

int thumbCellSizeForIndex(int index) {
    if (index < 0 || index > 4) index = 0;
    return 100 + 50 * index;
}

ThumbLayout ThumbLayout::compute(std::size_t count, int cell, int clientWidth) {
    ThumbLayout layout;
    layout.cell = std::max(cell, 1);
    layout.columns = std::max(clientWidth / layout.cell, 1);
    const std::size_t columns = static_cast<std::size_t>(layout.columns);
    layout.rows = static_cast<int>((count + columns - 1) / columns);
    return layout;
}

Rect ThumbLayout::cellRect(std::size_t index) const {
    const int column = static_cast<int>(index % static_cast<std::size_t>(columns));
    const int row = static_cast<int>(index / static_cast<std::size_t>(columns));
    return {column * cell + 1, row * cell + 1, column * cell + cell, row * cell + cell};
}

std::vector<std::size_t> visibleFirstOrder(std::size_t count, const ThumbLayout& layout,
                                           int scrollTop) {
    // The rows in sight and those below them follow each other: from the first item in sight
    // to the end, then back up from the item before it.
    std::size_t first = 0;
    if (count > 0) {
        const std::size_t columns = static_cast<std::size_t>(std::max(layout.columns, 1));
        const std::size_t row = static_cast<std::size_t>(std::max(scrollTop, 0)) /
                                static_cast<std::size_t>(std::max(layout.cell, 1));
        // Scrolled past the end (the list became shorter): the last row counts as in sight.
        first = std::min(row, (count - 1) / columns) * columns;
    }
    std::vector<std::size_t> order;
    order.reserve(count);
    for (std::size_t i = first; i < count; ++i)
        order.push_back(i);
    for (std::size_t i = first; i-- > 0;)
        order.push_back(i);
    return order;
}

} // namespace quillet
