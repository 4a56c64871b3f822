#include "editor/views/CThumbList.h"

#include "editor/model/ShowConstants.h"

#include "editor/files/FolderScanner.h"
#include "editor/files/ImageTypes.h"
#include "editor/views/FileFacts.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <unordered_set>

namespace quillet {

void CThumbList::clear() {
    drawingStop_ = true;
    items_.clear();
    filled_ = false;
    drawingStop_ = false;
}

void CThumbList::fillFromShow(const CShowList& show) {
    clear();
    for (std::size_t i = 0; i < show.count(); ++i) {
        const CShowItem* entry = show.at(i);
        auto item = std::make_unique<CThumbItem>(entry->image);
        item->content.kind = thumbKindFromName(entry->image);
        item->showEntry = *entry;
        items_.push_back(std::move(item));
    }
    updateFilled();
}

CThumbItem& CThumbList::appendCopy(const CThumbItem& other) {
    auto copy = std::make_unique<CThumbItem>(other.path);
    copy->content = other.content;
    if (!other.content.loaded) copy->content.picture.reset();
    copy->cellRect = other.cellRect;
    copy->showEntry = other.showEntry;
    copy->selected = false;
    items_.push_back(std::move(copy));
    return *items_.back();
}

CThumbItem& CThumbList::append(std::string path) {
    items_.push_back(std::make_unique<CThumbItem>(std::move(path)));
    items_.back()->load(cellSize(), password_);
    return *items_.back();
}

CThumbItem* CThumbList::appendImage(std::string path) {
    if (!isAcceptedImageFile(path) || !readFileFacts(path).exists) return nullptr;
    return &append(std::move(path));
}

bool CThumbList::remove(const CThumbItem* item) {
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [&](const auto& owned) { return owned.get() == item; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

bool CThumbList::removeByPath(std::string_view path) {
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [&](const auto& owned) { return owned->path == path; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

void CThumbList::setCellSize(int cell) {
    cellWidth_ = cellHeight_ = cell;
    if (!items_.empty()) sizeChanged_ = true;
}

void CThumbList::setPassword(std::string password, std::string_view folder) {
    password_ = std::move(password);
    passwordFolder_ = platform::toUpperForCompare(folder);
}

void CThumbList::scan(std::string_view folder) {
    applyScan(planScan(paths(), filled_, scanImageFiles(folder, false)));
}

void CThumbList::applyScan(const ScanOutcome& outcome) {
    if (outcome.clearFirst) clear();
    if (!outcome.removed.empty()) {
        const std::unordered_set<std::string> gone(outcome.removed.begin(), outcome.removed.end());
        std::erase_if(items_, [&](const auto& item) { return gone.contains(item->path); });
    }
    for (const std::string& path : outcome.appended) {
        auto item = std::make_unique<CThumbItem>(path);
        item->content.kind = thumbKindFromName(path);
        items_.push_back(std::move(item));
    }
    scannedFiles_ = outcome.scanned;
    updateFilled();
}

std::size_t CThumbList::selectedCount() const {
    return static_cast<std::size_t>(std::count_if(items_.begin(), items_.end(),
                                                  [](const auto& item) { return item->selected; }));
}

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
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->cellRect.contains(documentPoint)) return static_cast<int>(i);
    return -1;
}

bool CThumbList::reorder(std::size_t dragged, Point dropPoint) {
    if (dragged >= items_.size()) return false;
    const int target = itemAt(dropPoint);
    if (target == static_cast<int>(dragged)) return false;

    std::size_t insertAt = 0; // position in the list without the dragged item
    if (target >= 0) {
        insertAt = static_cast<std::size_t>(target) - (static_cast<std::size_t>(target) > dragged ? 1 : 0);
    } else {
        const Rect& last = items_.back()->cellRect;
        const bool pastTheEnd = (dropPoint.x > last.right && dropPoint.y >= last.top) || dropPoint.y > last.bottom;
        if (pastTheEnd)
            insertAt = items_.size() - 1;
        else if (dropPoint.x <= 2 && dropPoint.y <= 2)
            insertAt = 0;
        else
            return false;
    }
    if (insertAt == dragged) return false;
    auto moved = std::move(items_[dragged]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(dragged));
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(moved));
    return true;
}

std::vector<std::string> CThumbList::paths() const {
    std::vector<std::string> out;
    out.reserve(items_.size());
    for (const auto& item : items_)
        out.push_back(item->path);
    return out;
}

CShowList CThumbList::toShowList() const {
    CShowList show;
    for (std::size_t i = 0; i < items_.size() && i < static_cast<std::size_t>(kMaxShowEntries); ++i) {
        const CThumbItem& item = *items_[i];
        if (item.showEntry) {
            CShowItem& entry = show.addCopy(*item.showEntry);
            if (entry.image.empty()) entry.image = item.path;
        } else {
            show.add(item.path, {}, {}, 'A', 0, 0);
        }
    }
    return show;
}

void CThumbList::apply(const ThumbListChange& change) {
    if (change.refillFromShow) fillFromShow(*change.refillFromShow);
    if (change.clear) clear();
    if (change.scan) applyScan(*change.scan);
}

bool CThumbList::apply(ThumbResult result) {
    CThumbItem* target = item(result.index);
    if (!target || target->path != result.path) {
        // The list changed since the run took its snapshot: find the item by its path.
        const auto it = std::find_if(items_.begin(), items_.end(),
                                     [&](const auto& owned) { return owned->path == result.path; });
        if (it == items_.end()) return false;
        target = it->get();
    }
    target->take(std::move(result.content));
    return true;
}

void CThumbList::apply(const ThumbRunEnd& end) {
    if (end.clearSizeChanged) sizeChanged_ = false;
}

} // namespace quillet
