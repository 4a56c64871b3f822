/*
 * Keeps the grid's selection as one flag per item plus three optional indexes: the focus item, the
 * keyboard cursor and the Shift anchor. The mouse handlers and key() change the flags and then
 * re-derive focus from them, so focus is either a selected item or empty. reset sizes the state
 * for a new list, and writeTo and readFrom copy the flags to and from the list's items.
 */
#include "editor/views/GridSelection.h"

#include "editor/views/CThumbList.h"

#include <algorithm>

namespace quillet {

void GridSelection::reset(std::size_t count) {
    selected_.assign(count, false);
    focus_.reset();
    cursor_.reset();
    anchor_.reset();
}

std::size_t GridSelection::selectedCount() const {
    return static_cast<std::size_t>(std::count(selected_.begin(), selected_.end(), true));
}

std::vector<std::size_t> GridSelection::selectedIndexes() const {
    std::vector<std::size_t> indexes;
    for (std::size_t i = 0; i < selected_.size(); ++i)
        if (selected_[i]) indexes.push_back(i);
    return indexes;
}

// Clears the flags and the focus but keeps cursor and anchor, so the keyboard carries on from
// where it was.
void GridSelection::clear() {
    std::fill(selected_.begin(), selected_.end(), false);
    focus_.reset();
}

void GridSelection::selectOnly(std::optional<std::size_t> item) {
    std::fill(selected_.begin(), selected_.end(), false);
    if (item && *item < selected_.size()) selected_[*item] = true;
}

bool GridSelection::press(std::optional<std::size_t> item, Modifiers modifiers, bool showMode) {
    if (!item || *item >= count()) return false;
    if (!(modifiers.shift || showMode)) return false;
    if (selectedCount() != 1 || !selected_[*item]) return false;
    focus_ = item;
    cursor_ = item;
    return true;
}

// Example: when a Ctrl click turns one of two selected items off, focus becomes empty, because the
// item under the point is not the one still selected.
void GridSelection::updateFocusAfterRelease(std::optional<std::size_t> item) {
    const std::size_t selected = selectedCount();
    if (selected == 0)
        focus_.reset();
    else if (selected == 1)
        focus_ = (item && isSelected(*item)) ? item : std::nullopt;
    // With more selected items the focus item stays as it was.
}

void GridSelection::release(std::optional<std::size_t> item, Modifiers modifiers) {
    // An index past the end counts as empty space; a Ctrl click there falls through to selectOnly
    // and clears the selection unless Shift is held.
    if (item && *item >= count()) item.reset();
    if (modifiers.ctrl && item) {
        selected_[*item] = !selected_[*item];
    } else if (!modifiers.shift) {
        selectOnly(item);
    }
    if (item) {
        cursor_ = item;
        // Shift keeps the old anchor, so a following Shift+arrow range still starts at the last
        // click without Shift.
        if (!modifiers.shift) anchor_ = item;
    }
    updateFocusAfterRelease(item);
}

void GridSelection::endReorder() {
    clear();
}

void GridSelection::doubleClick(std::size_t item) {
    if (item >= count()) return;
    focus_ = item;
    cursor_ = item;
}

void GridSelection::rightPress(std::optional<std::size_t> item) {
    if (item && *item >= count()) item.reset();
    // With one selected item, that item takes focus and cursor even when the click was on another
    // item.
    if (selectedCount() == 0) selectOnly(item);
    if (selectedCount() == 1) {
        const auto indexes = selectedIndexes();
        focus_ = indexes.front();
        cursor_ = indexes.front();
    }
}

void GridSelection::toggleSelectAll() {
    if (selected_.empty()) return;
    const bool all = selectedCount() == count();
    std::fill(selected_.begin(), selected_.end(), !all);
    // Focus is reset only by clearing; selecting all sets it just for a one-item list, and
    // otherwise leaves it as it was.
    if (all)
        focus_.reset();
    else if (count() == 1)
        focus_ = 0;
}

std::size_t GridSelection::moveTarget(GridKey key, std::size_t from, int columns,
                                      int pageRows) const {
    // Only called by key() after its empty-list check, so last does not wrap. Example with 4
    // columns and 10 items: Down from 6 has no item below it, but row 2 lies below row 1, so it
    // goes to 9; Down from 8 stays.
    const std::size_t last = count() - 1;
    const auto cols = static_cast<std::size_t>(std::max(columns, 1));
    const std::size_t page = cols * static_cast<std::size_t>(std::max(pageRows, 1));
    switch (key) {
    case GridKey::Left:
        return from == 0 ? 0 : from - 1;
    case GridKey::Right:
        return std::min(from + 1, last);
    case GridKey::Up:
        return from >= cols ? from - cols : from;
    case GridKey::Down:
        if (from + cols <= last) return from + cols;
        // A shorter last row: go to its last item when it lies below.
        return last / cols > from / cols ? last : from;
    case GridKey::PageUp:
        // Without a full page above, PageUp goes to the top row in the same column: with 4 columns
        // and 3 page rows, 7 goes to 3.
        return from >= page ? from - page : from % cols;
    case GridKey::PageDown:
        return from + page <= last ? from + page : last;
    case GridKey::Home:
        return 0;
    case GridKey::End:
        return last;
    default:
        return from;
    }
}

GridKeyOutcome GridSelection::key(GridKey key, Modifiers modifiers, int columns, int pageRows) {
    if (key == GridKey::Enter) return focus_ ? GridKeyOutcome::Activate : GridKeyOutcome::Ignored;
    if (key == GridKey::Delete)
        return selectedCount() > 0 ? GridKeyOutcome::Remove : GridKeyOutcome::Ignored;
    if (selected_.empty()) return GridKeyOutcome::Ignored;

    if (key == GridKey::Space) {
        if (!cursor_) return GridKeyOutcome::Ignored;
        if (modifiers.ctrl)
            selected_[*cursor_] = !selected_[*cursor_];
        else
            selected_[*cursor_] = true;
        anchor_ = cursor_;
    } else {
        // The first key puts the cursor on the focus item, else on the first item.
        const std::size_t from = cursor_.value_or(focus_.value_or(0));
        const std::size_t to = cursor_ ? moveTarget(key, from, columns, pageRows) : from;
        cursor_ = to;
        if (modifiers.shift) {
            // Example: anchor 2 and the cursor moved to 6 select items 2 to 6; with Ctrl they are
            // added to the selection, without Ctrl they replace it.
            if (!anchor_) anchor_ = from;
            const std::size_t low = std::min(*anchor_, to);
            const std::size_t high = std::max(*anchor_, to);
            if (!modifiers.ctrl) std::fill(selected_.begin(), selected_.end(), false);
            for (std::size_t i = low; i <= high; ++i)
                selected_[i] = true;
        } else if (!modifiers.ctrl) {
            // Ctrl alone moves the cursor and leaves the selection as it is.
            selectOnly(to);
            anchor_ = to;
        }
    }
    // Focus follows the cursor when the cursor's item is selected; otherwise an old focus survives
    // only while its item is still selected.
    if (selectedCount() == 0)
        focus_.reset();
    else if (isSelected(*cursor_))
        focus_ = cursor_;
    else if (focus_ && !isSelected(*focus_))
        focus_.reset();
    return GridKeyOutcome::Changed;
}

void GridSelection::writeTo(CThumbList& list) const {
    for (std::size_t i = 0; i < list.count(); ++i)
        list.item(i)->selected = isSelected(i);
}

void GridSelection::readFrom(const CThumbList& list) {
    selected_.assign(list.count(), false);
    for (std::size_t i = 0; i < list.count(); ++i)
        selected_[i] = list.item(i)->selected;
    if (focus_ && (*focus_ >= count() || !selected_[*focus_])) focus_.reset();
    if (cursor_ && *cursor_ >= count()) cursor_.reset();
    if (anchor_ && *anchor_ >= count()) anchor_.reset();
}

} // namespace quillet
