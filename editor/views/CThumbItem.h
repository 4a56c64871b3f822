// One cell of the thumbnail grid: a file, what loading it produced, where the cell was drawn,
// whether it is selected and, in show mode, the show entry it stands for.
#pragma once

#include "editor/model/CShowItem.h"
#include "editor/views/ThumbContent.h"

#include <optional>
#include <string>

namespace quillet {

class CThumbItem {
public:
    explicit CThumbItem(std::string path) : path(std::move(path)) {}

    // Loads the thumbnail at once (on the calling thread).
    void load(Size cell, const std::string& password);
    // Back to not loaded: the picture goes, the kind and the path stay.
    void reset();
    // Takes what a production run made for this item.
    void take(ThumbContent made) { content = std::move(made); }

    bool loaded() const { return content.loaded; }
    ThumbKind kind() const { return content.kind; }

    std::string path;
    ThumbContent content;
    Rect cellRect;
    bool selected = false;
    std::optional<CShowItem> showEntry; // show mode only
};

} // namespace quillet
