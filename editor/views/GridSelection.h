// The selection of the thumbnail grid as a plain state machine over item indexes: mouse clicks,
// the focus item that single-item commands act on, select-all, and the keys users of any file
// grid expect (arrows, Home/End, Page Up/Down, Shift to extend, Ctrl+Space to toggle). The grid
// window feeds it what happened and paints what it holds.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace quillet {

class CThumbList;

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
};

enum class GridKey { Left, Right, Up, Down, Home, End, PageUp, PageDown, Space, Enter, Delete };

// What a key asks of the grid beyond the selection.
enum class GridKeyOutcome {
    Ignored,  // not a key of the grid
    Changed,  // the cursor or the selection changed: repaint, scroll the cursor into view
    Activate, // Enter: what a double-click on the focus item does
    Remove,   // Delete: the mode's Remove/Delete command
};

class GridSelection {
public:
    // A list of `count` items, none selected, no focus.
    void reset(std::size_t count);
    std::size_t count() const { return selected_.size(); }

    bool isSelected(std::size_t index) const {
        return index < selected_.size() && selected_[index];
    }
    std::size_t selectedCount() const;
    std::vector<std::size_t> selectedIndexes() const;
    // The item single-item commands act on; none when nothing is selected.
    std::optional<std::size_t> focus() const { return focus_; }
    // The keyboard's position (shown with a frame, kept in view); it follows clicks too.
    std::optional<std::size_t> cursor() const { return cursor_; }

    // Left button pressed on an item (nullopt: empty space). A reorder drag starts when exactly
    // one item is selected and the press is on it, with Shift held or in show mode; that item
    // becomes the focus item. True when the drag starts.
    bool press(std::optional<std::size_t> item, Modifiers modifiers, bool showMode);
    // Left button released outside a reorder drag: Ctrl toggles the item under the point, a
    // plain click selects exactly that item (or nothing on empty space), Shift alone changes
    // nothing. Then the focus rule: none without a selection, the item under the point when it
    // is the one selected item, unchanged with more.
    void release(std::optional<std::size_t> item, Modifiers modifiers);
    // The end of a reorder drag: the whole selection is cleared.
    void endReorder();
    // A double-click makes the item the focus item.
    void doubleClick(std::size_t item);
    // Right button pressed: with nothing selected the item under the point is selected; with
    // exactly one selected item, that item becomes the focus item.
    void rightPress(std::optional<std::size_t> item);
    // "Select all": everything, or nothing when everything was selected already.
    void toggleSelectAll();
    void clear();

    // A key with the grid's column count and the rows of one page.
    GridKeyOutcome key(GridKey key, Modifiers modifiers, int columns, int pageRows);

    // The selection into (and from) the items' flags of the grid's list.
    void writeTo(CThumbList& list) const;
    void readFrom(const CThumbList& list);

private:
    void selectOnly(std::optional<std::size_t> item);
    void updateFocusAfterRelease(std::optional<std::size_t> item);
    std::size_t moveTarget(GridKey key, std::size_t from, int columns, int pageRows) const;

    std::vector<bool> selected_;
    std::optional<std::size_t> focus_;
    std::optional<std::size_t> cursor_;
    std::optional<std::size_t> anchor_; // where a Shift range starts
};

} // namespace quillet
