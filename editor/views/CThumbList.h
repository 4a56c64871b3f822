// The grid's thumbnail list: the folder list of browser mode or the show list of show mode.
// The list is owned by one thread (the GUI's); a production run reports to it by messages.
//
// A show list follows its show (followShow): the show owns the entries, the list holds one item
// per entry and changes its items only when the show's notices say so. Its editing operations
// (append, remove, reorder, clear, a scan that fills a new show) are handed to the show, so
// that the show's limit and modified flag hold for them too.
//
// Whoever shows the list listens to it (ThumbListListener.h): every change of its items, made
// here, by the show or by a production run's hand-over, is announced to its listeners.
#pragma once

#include "editor/model/CShowProject.h"
#include "editor/views/CThumbItem.h"
#include "editor/views/Geometry.h"
#include "editor/views/ThumbListListener.h"
#include "editor/views/ThumbMessages.h"
#include "editor/views/ThumbPictureWindow.h"
#include "platform/ui/Result.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class CThumbList : private ShowListener {
public:
    CThumbList() = default;
    ~CThumbList() override;
    CThumbList(const CThumbList&) = delete;
    CThumbList& operator=(const CThumbList&) = delete;

    // Listeners are not owned; one must be removed before it is destroyed.
    void addListener(ThumbListListener& listener);
    void removeListener(ThumbListListener& listener);

    // Binds the list to a show (nullptr: a folder list again): one item per entry, kept in step
    // with the show from now on.
    void followShow(CShowProject* show);
    CShowProject* show() const { return show_; }
    // The show entry of an item of a show list; nullptr for a folder list.
    const CShowItem* showEntry(std::size_t index) const;

    // Destroys all items; the list is no longer filled. A show list clears its show.
    void clear();
    // A new item copying the other's kind, sizes, offsets, path, label, cell rectangle, time
    // and picture; not selected. A show list adds an entry for it (with the other's show entry
    // when it has one); nullptr when the show refuses it (its limit).
    CThumbItem* appendCopy(const CThumbItem& other, const CShowItem* entry = nullptr);
    // Appends an item for the path and loads it at once (clips and sub-shows); nullptr when a
    // show refuses it.
    CThumbItem* append(std::string path);
    // Like append, only for an existing, accepted image file; nullptr otherwise.
    CThumbItem* appendImage(std::string path);
    bool remove(const CThumbItem* item);
    // Removes the first item whose path is equal.
    bool removeByPath(std::string_view path);
    // The item's file was renamed: it takes the new path and its thumbnail and label are loaded
    // again from the file (a folder list only). Announced as ThumbnailReady of the item.
    bool renameItem(std::size_t index, std::string path);
    // Loads the item's thumbnail again from its file now, with the list's cell size and
    // password. Announced as ThumbnailReady of the item.
    bool reloadItem(std::size_t index);
    // Pictures already made by another list for the same files, taken over where this list has
    // none yet (a new show copying the folder's thumbnails).
    void takePicturesFrom(const CThumbList& other);

    // The items that keep their pictures in memory (ThumbPictureWindow.h): the pictures of the
    // made images outside the window are let go now, and so is that of an image made outside it
    // later. Without a window (the default) every item keeps its picture.
    void setPictureWindow(std::optional<ItemRange> window);
    const std::optional<ItemRange>& pictureWindow() const { return pictureWindow_; }
    // Takes a picture read again for a made image that had let its picture go (the item at
    // result.index with the same path, inside the window); false when it was not taken. Announced
    // as ThumbnailReady of the item.
    bool applyReread(ThumbResult result);

    void setCellSize(int cell);
    Size cellSize() const { return {cellWidth_, cellHeight_}; }
    bool sizeChanged() const { return sizeChanged_; }
    bool filled() const { return filled_; }

    // Remembers the password and the folder in upper case.
    void setPassword(std::string password, std::string_view folder);
    const std::string& password() const { return password_; }
    const std::string& passwordFolder() const { return passwordFolder_; }

    // Scans the folder into the list on this thread (first scan or synchronisation). A failure
    // only when a show refused files over its limit.
    platform::Result scan(std::string_view folder);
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

    // Hand-over from a production run. Applying a change fails only when a show refused files
    // over its limit (the text says how many); it is announced as one Reset. A result is
    // announced as ThumbnailReady of the item that took it.
    platform::Result apply(const ThumbListChange& change);
    bool apply(ThumbResult result);
    void apply(const ThumbRunEnd& end);

private:
    // Gathers the notices of a change made of several steps (a scan, a clear through the show,
    // a production run's list change) into one Reset, sent when the outermost batch ends.
    class ResetBatch {
    public:
        explicit ResetBatch(CThumbList& list) : list_(list) { ++list_.batchDepth_; }
        ~ResetBatch();
        ResetBatch(const ResetBatch&) = delete;
        ResetBatch& operator=(const ResetBatch&) = delete;

    private:
        CThumbList& list_;
    };

    void notify(const ThumbListNotice& notice);
    void notify(ThumbListNotice::Kind kind, std::size_t first = 0, std::size_t count = 0,
                std::size_t destination = 0);
    void showChanged(const ShowChange& change) override;
    platform::Result applyScan(const ScanOutcome& outcome);
    void rebuildFromShow();
    std::unique_ptr<CThumbItem> newItem(std::string path) const;
    std::ptrdiff_t indexOf(const CThumbItem* item) const;
    void updateFilled() { filled_ = !items_.empty(); }

    std::vector<std::unique_ptr<CThumbItem>> items_;
    CShowProject* show_ = nullptr;
    int cellWidth_ = 100;
    int cellHeight_ = 100;
    bool sizeChanged_ = false;
    bool filled_ = false;
    std::vector<std::string> scannedFiles_;
    std::string password_;
    std::string passwordFolder_;
    std::vector<ThumbListListener*> listeners_;
    int batchDepth_ = 0;
    std::optional<ItemRange> pictureWindow_;
};

} // namespace quillet
