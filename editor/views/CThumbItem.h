// One cell of the thumbnail grid: a file, what loading it produced, where the cell was drawn and
// whether it is selected. In show mode the entry it stands for stays with the show
// (CThumbList::showEntry).
#pragma once

#include "editor/views/ThumbContent.h"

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
    // Lets a made image's picture go (it stays made: size, label and geometry are kept); the
    // pictures of clips and sub-shows are the program's own and stay.
    void dropPicture() {
        if (content.loaded && content.kind == ThumbKind::Image) content.picture.reset();
    }
    // A made image whose picture was let go: it is to be read again before it is painted.
    bool pictureDropped() const {
        return content.loaded && content.kind == ThumbKind::Image && !content.picture;
    }

    std::string path;
    ThumbContent content;
    Rect cellRect;
    bool selected = false;
};

} // namespace quillet
