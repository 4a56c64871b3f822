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

} // namespace quillet
