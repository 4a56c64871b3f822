/*
 * Keeps the grid's thumbnail items in step with either a plain folder or a bound show, and
 * announces every change to its listeners. In show mode, edits go to the show, and the list
 * changes its items only in showChanged when the show's notice comes back. The edit methods
 * therefore compare item counts before and after to learn whether the show refused an entry. A
 * multi-step change (scan, clear, a production run's hand-over) runs inside a ResetBatch, which
 * silences single notices and sends one Reset when the outermost batch ends.
 */
#include "editor/views/CThumbList.h"

#include "editor/model/ShowConstants.h"

#include "editor/files/FolderScanner.h"
#include "editor/files/ImageTypes.h"
#include "editor/views/FileFacts.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace quillet {

CThumbList::~CThumbList() {
    // Unbinding here stops a destroyed list from receiving the show's notices.
    if (show_) show_->removeListener(*this);
}

// Listeners ------------------------------------------------------------------------------------

void CThumbList::addListener(ThumbListListener& listener) {
    // A listener added twice stays registered once, so it is called once per notice.
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void CThumbList::removeListener(ThumbListListener& listener) {
    std::erase(listeners_, &listener);
}

void CThumbList::notify(const ThumbListNotice& notice) {
    // Notices raised inside a batch are dropped, not queued; the batch's closing Reset tells
    // listeners to re-read everything.
    if (batchDepth_ > 0) return;                                  // the batch's Reset covers it
    // Iterating a copy keeps the loop valid if a callback adds or removes listeners. The
    // membership check below skips any listener removed during this round, so it is never called
    // after removeListener.
    const std::vector<ThumbListListener*> listeners = listeners_; // one may leave meanwhile
    for (ThumbListListener* listener : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->thumbListChanged(notice);
}

void CThumbList::notify(ThumbListNotice::Kind kind, std::size_t first, std::size_t count,
                        std::size_t destination) {
    notify(ThumbListNotice{kind, first, count, destination});
}

CThumbList::ResetBatch::~ResetBatch() {
    // Nested batches, such as clear() inside scan(), only decrement the depth; the single Reset is
    // sent when the outermost batch ends.
    if (--list_.batchDepth_ == 0) list_.notify(ThumbListNotice::Kind::Reset);
}

std::unique_ptr<CThumbItem> CThumbList::newItem(std::string path) const {
    auto item = std::make_unique<CThumbItem>(std::move(path));
    // The kind is decided from the path alone; nothing is loaded here.
    item->content.kind = thumbKindFromName(item->path);
    return item;
}

std::ptrdiff_t CThumbList::indexOf(const CThumbItem* item) const {
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [&](const auto& owned) { return owned.get() == item; });
    // -1 when the item does not belong to this list.
    return it == items_.end() ? -1 : it - items_.begin();
}

// Following a show ---------------------------------------------------------------------------

void CThumbList::followShow(CShowProject* show) {
    // Rebinding the same show is a no-op, so followShow does not trigger a rebuild or
    // double-register the listener.
    if (show_ == show) return;
    if (show_) show_->removeListener(*this);
    show_ = show;
    if (show_) {
        show_->addListener(*this);
        // Passing nullptr leaves the current items in place as a folder list; only binding a show
        // rebuilds them.
        rebuildFromShow();
    }
}

const CShowItem* CThumbList::showEntry(std::size_t index) const {
    return show_ ? show_->showList().at(index) : nullptr;
}

void CThumbList::rebuildFromShow() {
    std::vector<std::unique_ptr<CThumbItem>> rebuilt;
    const CShowList& entries = show_->showList();
    rebuilt.reserve(entries.count());
    for (std::size_t i = 0; i < entries.count(); ++i) {
        // An item of the same file keeps its picture (a refill after a load or a sort).
        const std::string& path = entries.at(i)->image;
        // Reused items are moved out of items_, leaving null slots. The null check skips those
        // slots, so each old item is taken at most once. A second entry for the same file then
        // reuses another item with that path, or gets a fresh one.
        auto same = std::find_if(items_.begin(), items_.end(),
                                 [&](const auto& owned) { return owned && owned->path == path; });
        if (same != items_.end()) {
            rebuilt.push_back(std::move(*same));
        } else {
            rebuilt.push_back(newItem(path));
        }
    }
    // Old items that no entry reused are destroyed here.
    items_ = std::move(rebuilt);
    updateFilled();
    notify(ThumbListNotice::Kind::Reset);
}

void CThumbList::showChanged(const ShowChange& change) {
    using Kind = ShowChange::Kind;
    using Notice = ThumbListNotice::Kind;
    std::optional<ThumbListNotice> notice;
    // Signed copies for iterator arithmetic; the show's notice is trusted to describe ranges that
    // are valid for items_.
    const auto first = static_cast<std::ptrdiff_t>(change.first);
    const auto count = static_cast<std::ptrdiff_t>(change.count);
    switch (change.kind) {
    case Kind::EntriesInserted: {
        std::vector<std::unique_ptr<CThumbItem>> added;
        // New items start unloaded; their thumbnails come later from a production run or an
        // explicit load.
        for (std::size_t i = change.first; i < change.first + change.count; ++i)
            added.push_back(newItem(show_->showList().at(i)->image));
        items_.insert(items_.begin() + first, std::make_move_iterator(added.begin()),
                      std::make_move_iterator(added.end()));
        notice = ThumbListNotice{Notice::ItemsAdded, change.first, change.count};
        break;
    }
    case Kind::EntriesRemoved:
        items_.erase(items_.begin() + first, items_.begin() + first + count);
        notice = ThumbListNotice{Notice::ItemsRemoved, change.first, change.count};
        break;
    // The destination is the block's first index after the move. Example with A B C D E: first=3,
    // count=1, to=1 rotates [1,4) to give A D B C E. With first=1, count=1, to=3 it rotates [1,4)
    // to give A C D B E.
    case Kind::EntriesMoved: {
        const auto to = static_cast<std::ptrdiff_t>(change.destination);
        const auto begin = items_.begin();
        if (to < first)
            std::rotate(begin + to, begin + first, begin + first + count);
        else
            std::rotate(begin + first, begin + first + count, begin + to + count);
        notice =
            ThumbListNotice{Notice::ItemsMoved, change.first, change.count, change.destination};
        break;
    }
    case Kind::EntryChanged: {
        CThumbItem& item = *items_[change.first];
        const std::string& path = show_->showList().at(change.first)->image;
        // When the path is unchanged, the item and its picture stay as they are and no notice is
        // sent.
        if (item.path != path) { // another file: its thumbnail is made anew
            const bool selected = item.selected;
            const Rect cell = item.cellRect;
            items_[change.first] = newItem(path);
            items_[change.first]->selected = selected;
            items_[change.first]->cellRect = cell;
            notice = ThumbListNotice{Notice::ThumbnailReady, change.first, 1};
        }
        break;
    }
    case Kind::EntriesReset:
        rebuildFromShow(); // announces the Reset
        return;
    default:
        // These kinds return before updateFilled, so filled_ is left untouched.
        return; // settings, binding and saving leave the cells alone
    }
    updateFilled();
    if (notice) notify(*notice);
}

// Editing --------------------------------------------------------------------------------

void CThumbList::clear() {
    const ResetBatch batch(*this); // one Reset, also for a list that was empty already
    if (show_) {
        // The show's EntriesReset notice rebuilds the items, and that rebuild also updates
        // filled_. Its Reset is swallowed by this batch.
        show_->clearEntries();
        return;
    }
    items_.clear();
    filled_ = false;
}

CThumbItem* CThumbList::appendCopy(const CThumbItem& other, const CShowItem* entry) {
    if (show_) {
        // Without a show entry, a default entry is built from the other item's path. The same
        // defaults are used by append and applyScan.
        CShowItem added = entry ? *entry : CShowItem(other.path, "", "", 'A', 0, 0);
        if (added.image.empty()) added.image = other.path;
        const std::size_t before = items_.size();
        (void)show_->appendEntry(std::move(added)); // a refusal shows as nullptr below
        // The show appends the item synchronously through showChanged, so an unchanged count means
        // the show refused the entry.
        if (items_.size() == before) return nullptr;
    } else {
        items_.push_back(newItem(other.path));
        updateFilled();
        notify(ThumbListNotice::Kind::ItemsAdded, items_.size() - 1, 1);
    }
    CThumbItem& copy = *items_.back();
    copy.content = other.content;
    // The copy keeps no picture unless the source had finished loading.
    if (!other.content.loaded) copy.content.picture.reset();
    copy.cellRect = other.cellRect;
    copy.selected = false;
    // In folder mode, listeners get ItemsAdded and then ThumbnailReady for the same index.
    notify(ThumbListNotice::Kind::ThumbnailReady, items_.size() - 1, 1);
    return &copy;
}

CThumbItem* CThumbList::append(std::string path) {
    if (show_) {
        const std::size_t before = items_.size();
        (void)show_->appendEntry(CShowItem(std::move(path), "", "", 'A', 0, 0));
        if (items_.size() == before) return nullptr;
    } else {
        items_.push_back(newItem(std::move(path)));
        updateFilled();
        notify(ThumbListNotice::Kind::ItemsAdded, items_.size() - 1, 1);
    }
    // The new item is loaded synchronously on this thread, unlike items added by a scan.
    items_.back()->load(cellSize(), password_);
    notify(ThumbListNotice::Kind::ThumbnailReady, items_.size() - 1, 1);
    return items_.back().get();
}

CThumbItem* CThumbList::appendImage(std::string path) {
    // The file must have an accepted image type and be a regular file that currently exists.
    if (!isAcceptedImageFile(path) || !readFileFacts(path).exists) return nullptr;
    return append(std::move(path));
}

bool CThumbList::remove(const CThumbItem* item) {
    const std::ptrdiff_t index = indexOf(item);
    if (index < 0) return false;
    if (show_) {
        // The show's EntriesRemoved notice then erases the item and announces it.
        show_->removeEntries(static_cast<std::size_t>(index));
    } else {
        items_.erase(items_.begin() + index);
        updateFilled();
        notify(ThumbListNotice::Kind::ItemsRemoved, static_cast<std::size_t>(index), 1);
    }
    return true;
}

bool CThumbList::removeByPath(std::string_view path) {
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [&](const auto& owned) { return owned->path == path; });
    // Only the first item with an equal path is removed.
    return it != items_.end() && remove(it->get());
}

bool CThumbList::renameItem(std::size_t index, std::string path) {
    // Show lists refuse renames, so show entries and item paths cannot diverge.
    if (show_ || index >= items_.size()) return false;
    items_[index]->path = std::move(path);
    return reloadItem(index);
}

bool CThumbList::reloadItem(std::size_t index) {
    if (index >= items_.size()) return false;
    items_[index]->load(cellSize(), password_);
    notify(ThumbListNotice::Kind::ThumbnailReady, index, 1);
    return true;
}

void CThumbList::takePicturesFrom(const CThumbList& other) {
    // Only items without a loaded thumbnail are filled. Each takes the content of the first loaded
    // item in the other list with the same path.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        CThumbItem& item = *items_[i];
        if (item.loaded()) continue;
        const auto same =
            std::find_if(other.items_.begin(), other.items_.end(), [&](const auto& theirs) {
                return theirs->path == item.path && theirs->loaded();
            });
        if (same == other.items_.end()) continue;
        item.content = (*same)->content;
        notify(ThumbListNotice::Kind::ThumbnailReady, i, 1);
    }
}

void CThumbList::setCellSize(int cell) {
    cellWidth_ = cellHeight_ = cell;
    // The flag is raised only when items exist, and stays raised until a production run's end
    // clears it.
    if (!items_.empty()) sizeChanged_ = true;
}

void CThumbList::setPassword(std::string password, std::string_view folder) {
    password_ = std::move(password);
    // The folder is stored in the form used for case-insensitive comparison.
    passwordFolder_ = platform::toUpperForCompare(folder);
}

platform::Result CThumbList::scan(std::string_view folder) {
    const ResetBatch batch(*this); // a synchronisation may change any item: one Reset
    // planScan compares the current paths and filled_ with the folder's image files and decides
    // what to clear, remove and append.
    return applyScan(planScan(paths(), filled_, scanImageFiles(folder, false)));
}

platform::Result CThumbList::applyScan(const ScanOutcome& outcome) {
    // The scanned file list is recorded in both modes, before either mode applies the outcome.
    scannedFiles_ = outcome.scanned;
    if (show_) {
        // A show list scans only to fill a new show: the show takes the files as entries.
        std::vector<CShowItem> entries;
        // Existing entries are kept in order unless the scan asks to clear first; entries whose
        // image was removed are dropped.
        if (!outcome.clearFirst) {
            for (std::size_t i = 0; i < show_->entryCount(); ++i) {
                const CShowItem& entry = *show_->showList().at(i);
                if (std::find(outcome.removed.begin(), outcome.removed.end(), entry.image) ==
                    outcome.removed.end())
                    entries.push_back(entry);
            }
        }
        for (const std::string& path : outcome.appended)
            entries.emplace_back(path, "", "", 'A', 0, 0);
        // A refusal (too many files for the show) comes back from replaceEntries as the failure
        // result.
        return show_->replaceEntries(std::move(entries));
    }
    // Folder mode sends no notices here; scan() and apply() hold a ResetBatch that announces the
    // whole change.
    if (outcome.clearFirst) clear();
    if (!outcome.removed.empty()) {
        // Building a set turns the removal into one pass over items_ instead of a search per
        // removed path.
        const std::unordered_set<std::string> gone(outcome.removed.begin(), outcome.removed.end());
        std::erase_if(items_, [&](const auto& item) { return gone.contains(item->path); });
    }
    for (const std::string& path : outcome.appended)
        items_.push_back(newItem(path));
    updateFilled();
    return platform::Result::success();
}

// Selection and layout ---------------------------------------------------------------------

std::size_t CThumbList::selectedCount() const {
    return static_cast<std::size_t>(std::count_if(items_.begin(), items_.end(),
                                                  [](const auto& item) { return item->selected; }));
}

// When `after` is not in the list, the result is nullptr rather than a restart from the beginning.
CThumbItem* CThumbList::nextSelected(const CThumbItem* after) {
    auto it = items_.begin();
    if (after) {
        it = std::find_if(items_.begin(), items_.end(),
                          [&](const auto& item) { return item.get() == after; });
        if (it == items_.end()) return nullptr;
        ++it;
    }
    it = std::find_if(it, items_.end(), [](const auto& item) { return item->selected; });
    return it == items_.end() ? nullptr : it->get();
}

void CThumbList::selectAll(bool on) {
    for (auto& item : items_)
        item->selected = on;
}

int CThumbList::itemAt(Point documentPoint) const {
    // A linear scan that returns the first cell containing the point. Right and bottom edges are
    // excluded, so adjacent cells never both match.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->cellRect.contains(documentPoint)) return static_cast<int>(i);
    return -1;
}

bool CThumbList::reorder(std::size_t dragged, Point dropPoint) {
    if (dragged >= items_.size()) return false;
    const int target = itemAt(dropPoint);
    // Dropping an item onto itself leaves the order unchanged.
    if (target == static_cast<int>(dragged)) return false;

    // Example with 5 items: dragging 1 onto target 3 gives insertAt 2, which puts the item before
    // the target after erasing it (A C B D E). Dragging 3 onto 1 gives insertAt 1 (A D B C E).
    std::size_t insertAt = 0; // position in the list without the dragged item
    if (target >= 0) {
        insertAt =
            static_cast<std::size_t>(target) - (static_cast<std::size_t>(target) > dragged ? 1 : 0);
    } else {
        // dragged < size was checked above, so the list is not empty here.
        const Rect& last = items_.back()->cellRect;
        const bool pastTheEnd =
            (dropPoint.x > last.right && dropPoint.y >= last.top) || dropPoint.y > last.bottom;
        if (pastTheEnd)
            insertAt = items_.size() - 1;
        else if (dropPoint.x <= 2 && dropPoint.y <= 2)
            insertAt = 0;
        else
            return false;
    }
    // For example, dragging index 1 onto index 2 gives insertAt 1, which is the item's current
    // place.
    if (insertAt == dragged) return false;
    // insertAt is the final index, which is the destination meaning that showChanged uses for
    // EntriesMoved.
    if (show_) return show_->moveEntries(dragged, 1, insertAt);
    auto moved = std::move(items_[dragged]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(dragged));
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(moved));
    notify(ThumbListNotice::Kind::ItemsMoved, dragged, 1, insertAt);
    return true;
}

std::vector<std::string> CThumbList::paths() const {
    std::vector<std::string> out;
    out.reserve(items_.size());
    for (const auto& item : items_)
        out.push_back(item->path);
    return out;
}

// Hand-over from a production run -----------------------------------------------------------

platform::Result CThumbList::apply(const ThumbListChange& change) {
    // Every hand-over is announced as one Reset, also a synchronisation that found nothing new.
    const ResetBatch batch(*this);
    // Resetting happens before any clear or scan, so items that survive the scan start from a
    // clean state.
    if (change.resetItems)
        for (auto& item : items_)
            item->reset();
    if (change.clear && !change.scan) clear();
    if (change.scan) {
        // A show list does not clear here; applyScan honours the outcome's clearFirst by
        // rebuilding the entries instead.
        if (change.clear && !show_) clear();
        return applyScan(*change.scan);
    }
    return platform::Result::success();
}

bool CThumbList::apply(ThumbResult result) {
    std::size_t index = result.index;
    // result.index is only a hint from the run's snapshot; the path decides which item takes the
    // result.
    CThumbItem* target = item(index);
    if (!target || target->path != result.path) {
        // The list changed since the run took its snapshot: find the item by its path.
        const auto it = std::find_if(items_.begin(), items_.end(),
                                     [&](const auto& owned) { return owned->path == result.path; });
        if (it == items_.end()) return false;
        target = it->get();
        index = static_cast<std::size_t>(it - items_.begin());
    }
    target->take(std::move(result.content));
    // An item outside the window keeps the result but lets its picture go at once. applyReread can
    // bring the picture back later.
    if (pictureWindow_ && !pictureWindow_->contains(index)) target->dropPicture();
    notify(ThumbListNotice::Kind::ThumbnailReady, index, 1);
    return true;
}

bool CThumbList::applyReread(ThumbResult result) {
    CThumbItem* target = item(result.index);
    // A reread is strict: the item must be at exactly this index, have the same path, and have
    // dropped its picture. Otherwise the result is ignored.
    if (!target || target->path != result.path || !target->pictureDropped()) return false;
    if (!result.content.loaded || !result.content.picture) return false;
    if (pictureWindow_ && !pictureWindow_->contains(result.index)) return false;
    target->take(std::move(result.content));
    notify(ThumbListNotice::Kind::ThumbnailReady, result.index, 1);
    return true;
}

void CThumbList::setPictureWindow(std::optional<ItemRange> window) {
    if (window == pictureWindow_) return;
    pictureWindow_ = window;
    // Removing the window only records that; pictures already dropped are not reread here.
    if (!window) return;
    // Every item is looked at, not only those the window left: the list may have changed since.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!window->contains(i)) items_[i]->dropPicture();
}

void CThumbList::apply(const ThumbRunEnd& end) {
    // Clears the flag raised by setCellSize once a run has produced thumbnails at the new size.
    if (end.clearSizeChanged) sizeChanged_ = false;
}

} // namespace quillet
