/*
 * Loads a cell's thumbnail, and clears it while keeping its kind and size.
 */
#include "editor/views/CThumbItem.h"

namespace quillet {

void CThumbItem::load(Size cell, const std::string& password) {
    content = loadThumbContent(path, cell, password);
}

// The kind and inner size are kept.
void CThumbItem::reset() {
    ThumbContent empty;
    empty.kind = content.kind;
    empty.innerWidth = content.innerWidth;
    empty.innerHeight = content.innerHeight;
    content = std::move(empty);
}

} // namespace quillet
