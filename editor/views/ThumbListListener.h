// Change notices of a thumbnail list. Every change of a CThumbList's items reaches its
// listeners, so that the grid (or a viewer, a compare window, a second grid) follows the list
// instead of being told by whoever changed it. Notices arrive on the list's thread, after the
// change, one per change in the order the changes were made.
//
// A show list's items follow its show: an edit of the show reaches the list first and the
// list's listeners then hear of it as a change of the list.
#pragma once

#include <cstddef>

namespace quillet {

struct ThumbListNotice {
    enum class Kind {
        ItemsAdded,     // items [first, first + count) are new
        ItemsRemoved,   // items [first, first + count) of the list before the change are gone
        ItemsMoved,     // items [first, first + count) now start at destination
        ThumbnailReady, // the picture or state of items [first, first + count) changed
        Reset,          // the whole list was refilled, synchronised with its folder or cleared
    };
    Kind kind;
    std::size_t first = 0;
    std::size_t count = 0;
    // ItemsMoved: the index of the first moved item in the list after the move.
    std::size_t destination = 0;

    // Whether cells were added, removed or moved (a layout's and an accessible tree's business).
    bool changesStructure() const { return kind != Kind::ThumbnailReady; }
    bool operator==(const ThumbListNotice&) const = default;
};

class ThumbListListener {
public:
    virtual ~ThumbListListener() = default;
    // After every change. A listener must not change the list from inside a notice.
    virtual void thumbListChanged(const ThumbListNotice& notice) = 0;
};

} // namespace quillet
