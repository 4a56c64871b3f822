// The grid's thumbnail list: the folder list of browser mode or the show list of show mode.
// The list is owned by one thread (the GUI's); a production run reports to it by messages.
#pragma once

#include "editor/model/CShowList.h"
#include "editor/views/CThumbItem.h"
#include "editor/views/Geometry.h"
#include "editor/views/ThumbMessages.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class CThumbList {
public:
    // Destroys all items (drawing stops meanwhile); the list is no longer filled.
    void clear();
    // Clear, then one item per show entry, carrying a copy of the entry.
    void fillFromShow(const CShowList& show);
    // A new item copying the other's kind, sizes, offsets, path, label, cell rectangle, time,
    // show entry and picture; not selected.
    CThumbItem& appendCopy(const CThumbItem& other);
    // Appends an item for the path and loads it at once (clips and sub-shows).
    CThumbItem& append(std::string path);
    // Like append, only for an existing, accepted image file; nullptr otherwise.
    CThumbItem* appendImage(std::string path);
    bool remove(const CThumbItem* item);
    // Removes the first item whose path is equal.
    bool removeByPath(std::string_view path);

    void setCellSize(int cell);
    Size cellSize() const { return {cellWidth_, cellHeight_}; }
    bool sizeChanged() const { return sizeChanged_; }
    bool filled() const { return filled_; }

    // Remembers the password and the folder in upper case.
    void setPassword(std::string password, std::string_view folder);
    const std::string& password() const { return password_; }
    const std::string& passwordFolder() const { return passwordFolder_; }

    // Scans the folder into the list on this thread (first scan or synchronisation).
    void scan(std::string_view folder);
    const std::vector<std::string>& scannedFiles() const { return scannedFiles_; }

    std::size_t count() const { return items_.size(); }
    CThumbItem* item(std::size_t index) {
        return index < items_.size() ? items_[index].get() : nullptr;
    }
    const CThumbItem* item(std::size_t index) const {
        return index < items_.size() ? items_[index].get() : nullptr;
    }
    std::size_t selectedCount() const;
    // The next selected item after `after` (from the start with nullptr); nullptr at the end.
    CThumbItem* nextSelected(const CThumbItem* after);
    void selectAll(bool on);
    // The first item whose remembered cell rectangle contains the document point; -1 if none.
    int itemAt(Point documentPoint) const;
    std::vector<std::string> paths() const;

    // The reorder drag's drop: the item at index `dragged` dropped at the document point moves
    // before the item there, to the end (right of the last item and below its top, or below
    // its bottom), or to the front (within 2 pixels of the grid's top-left corner). False when
    // the order stays as it was.
    bool reorder(std::size_t dragged, Point dropPoint);

    // The show entries of the list in display order (at most 10 000): each item's entry, with
    // the item's path when the entry names no image.
    CShowList toShowList() const;

    // Set while the list is being cleared; painting stops at once.
    bool drawingStopped() const { return drawingStop_.load(); }

    // Hand-over from a production run.
    void apply(const ThumbListChange& change);
    bool apply(ThumbResult result);
    void apply(const ThumbRunEnd& end);

private:
    void applyScan(const ScanOutcome& outcome);
    void updateFilled() { filled_ = !items_.empty(); }

    std::vector<std::unique_ptr<CThumbItem>> items_;
    int cellWidth_ = 100;
    int cellHeight_ = 100;
    bool sizeChanged_ = false;
    bool filled_ = false;
    std::vector<std::string> scannedFiles_;
    std::string password_;
    std::string passwordFolder_;
    std::atomic<bool> drawingStop_{false};
};

} // namespace quillet
