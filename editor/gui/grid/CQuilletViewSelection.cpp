// The grid view's selection: clicks, keys and the keyboard's cursor through the selection's
// state machine, the cells whose state changed announced to screen readers, and the context
// menu asked for by the right button or the keyboard.
#include "editor/gui/grid/CQuilletView.h"

#include "editor/views/CThumbList.h"
#include "editor/views/GridActions.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <utility>

namespace quillet {
namespace {

// Shift is the first field and Control the second, which is the order GridSelection's Modifiers
// takes.
Modifiers modifiersOf(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier)};
}

} // namespace

void CQuilletView::keyPressEvent(QKeyEvent* event) {
    // This is checked before the Escape that cancels production, so Escape during a pending drag
    // only drops the drag.
    if (event->key() == Qt::Key_Escape && leftDown_ && reorderPending_) {
        // The item stays where it was; the release that follows does nothing.
        stopReorder();
        // With the button marked up, the coming release goes to the base class and leaves the item
        // where it was.
        leftDown_ = false;
        return;
    }
    // The keyboard's way to the context menu.
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        requestContextMenuAtCursor();
        return;
    }
    if (event->key() == Qt::Key_Escape && running_) {
        cancelProduction();
        return;
    }
    if (event->key() == Qt::Key_F5) {
        refresh();
        return;
    }
    static const std::pair<int, GridKey> keys[] = {
        {Qt::Key_Left, GridKey::Left},     {Qt::Key_Right, GridKey::Right},
        {Qt::Key_Up, GridKey::Up},         {Qt::Key_Down, GridKey::Down},
        {Qt::Key_Home, GridKey::Home},     {Qt::Key_End, GridKey::End},
        {Qt::Key_PageUp, GridKey::PageUp}, {Qt::Key_PageDown, GridKey::PageDown},
        {Qt::Key_Space, GridKey::Space},   {Qt::Key_Return, GridKey::Enter},
        {Qt::Key_Enter, GridKey::Enter},   {Qt::Key_Delete, GridKey::Delete},
    };
    for (const auto& [qtKey, gridKey] : keys) {
        if (event->key() != qtKey) continue;
        const Modifiers modifiers{event->modifiers().testFlag(Qt::ShiftModifier),
                                  event->modifiers().testFlag(Qt::ControlModifier)};
        // Whole rows in the viewport, at least 1: a height of 450 with cell 100 pages 4 rows, and
        // a zero cell counts as 1.
        const int pageRows = std::max(viewport()->height() / std::max(layout_.cell, 1), 1);
        GridKeyOutcome outcome = GridKeyOutcome::Ignored;
        changeSelection([&](GridSelection& selection) {
            outcome = selection.key(gridKey, modifiers, std::max(layout_.columns, 1), pageRows);
        });
        // Any outcome other than Activate or Remove, Ignored included, scrolls the cursor's cell
        // into view when there is a cursor.
        if (outcome == GridKeyOutcome::Activate && selection_.cursor())
            emit itemActivated(static_cast<int>(*selection_.cursor()));
        else if (outcome == GridKeyOutcome::Remove)
            emit removeRequested();
        else if (selection_.cursor())
            scrollIntoView(*selection_.cursor());
        return;
    }
    // Keys outside the table go on to the base class.
    QAbstractScrollArea::keyPressEvent(event);
}

void CQuilletView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    const int index = itemAtViewportPoint(point);
    const std::optional<std::size_t> item =
        index >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(index)) : std::nullopt;
    const Modifiers modifiers = modifiersOf(event->modifiers());
    leftDown_ = true;
    pressPoint_ = point;
    // Drag state left over from an earlier press is cleared, so each press starts fresh.
    reordering_ = false;
    dragOutTried_ = false;
    // A press on a selected item keeps the selection until the release, so that a drag takes
    // every selected file; anywhere else the click counts at once and the press may already
    // drag the item it selected.
    const CThumbItem* pressed = item ? list().item(*item) : nullptr;
    clickOnRelease_ = pressed && pressed->selected;
    changeSelection([&](GridSelection& selection) {
        if (!clickOnRelease_) selection.release(item, modifiers);
        // press reports whether this press may start a reorder; show mode is passed on to it.
        reorderPending_ = selection.press(item, modifiers, showMode_);
    });
    // The pressed index is kept as the item a reorder would move.
    if (reorderPending_) dragged_ = *item;
}

void CQuilletView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !leftDown_) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    leftDown_ = false;
    const QPoint point = event->position().toPoint();
    // A drag in progress ends as a reorder at the release point, and no click is applied.
    if (reordering_) {
        finishReorder(point);
        return;
    }
    reorderPending_ = false;
    if (!clickOnRelease_) return;
    clickOnRelease_ = false;
    // The item is taken at the release point, so releasing over another cell acts on that cell.
    const int index = itemAtViewportPoint(point);
    const std::optional<std::size_t> item =
        index >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(index)) : std::nullopt;
    const Modifiers modifiers = modifiersOf(event->modifiers());
    changeSelection([&](GridSelection& selection) { selection.release(item, modifiers); });
}

void CQuilletView::mouseDoubleClickEvent(QMouseEvent* event) {
    const int index = itemAtViewportPoint(event->position().toPoint());
    // Only a left double-click on an item activates it; anything else goes to the base class.
    if (event->button() != Qt::LeftButton || index < 0) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    emit itemActivated(index);
}

// Runs one selection change against the list and reports what it changed. It resizes the selection
// if the item count differs, reads the list's flags, snapshots them, applies the change and writes
// the flags back. Then each item whose flag flipped is repainted and announced, and
// selectionChanged is emitted at most once.
void CQuilletView::changeSelection(const std::function<void(GridSelection&)>& change) {
    CThumbList& thumbs = list();
    // After a refill the counts differ, so the selection restarts at the new size before reading
    // flags.
    if (selection_.count() != thumbs.count()) selection_.reset(thumbs.count());
    selection_.readFrom(thumbs);
    std::vector<bool> before(thumbs.count());
    for (std::size_t i = 0; i < thumbs.count(); ++i)
        before[i] = thumbs.item(i)->selected;
    change(selection_);
    selection_.writeTo(thumbs);
    bool changed = false;
    for (std::size_t i = 0; i < thumbs.count(); ++i) {
        if (thumbs.item(i)->selected == before[i]) continue;
        changed = true;
        announceSelected(i);
    }
    if (changed) emit selectionChanged();
}

void CQuilletView::announceSelected(std::size_t i) {
    updateItem(i);
    // The cell is repainted even when no accessibility client is active; the event goes out only
    // when one is, and the grid and the cell's interface both exist.
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(this);
    if (!grid) return;
    QAccessibleInterface* cell = grid->child(static_cast<int>(i));
    if (!cell) return;
    QAccessible::State changed;
    // The state marks which flag changed, not its new value.
    changed.selected = true;
    QAccessibleStateChangeEvent stateEvent(cell, changed);
    QAccessible::updateAccessibility(&stateEvent);
}

void CQuilletView::selectItem(int index, bool toggle) {
    const std::optional<std::size_t> item =
        index >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(index)) : std::nullopt;
    // A negative index clicks empty space; toggle acts as Control, never Shift.
    changeSelection([&](GridSelection& selection) { selection.release(item, {false, toggle}); });
}

std::optional<std::size_t> CQuilletView::focusItem() const {
    const std::optional<std::size_t> focus = selection_.focus();
    const CThumbItem* item = focus ? list().item(*focus) : nullptr;
    // A focus on an item that is not selected, or on no item, gives no focus item.
    if (!item || !item->selected) return std::nullopt;
    return focus;
}

void CQuilletView::toggleSelectAll() {
    changeSelection([](GridSelection& selection) { selection.toggleSelectAll(); });
}

int CQuilletView::selectedCount() const {
    return static_cast<int>(list().selectedCount());
}

// Context menu ----------------------------------------------------------------------------------

void CQuilletView::contextMenuEvent(QContextMenuEvent* event) {
    // Reasons other than the mouse open the menu at the keyboard cursor instead of at the pointer.
    if (event->reason() != QContextMenuEvent::Mouse) {
        // The Menu key, as the platform passes it on.
        requestContextMenuAtCursor();
        return;
    }
    // The event comes from the viewport: its point is a viewport point.
    const int index = itemAtViewportPoint(event->pos());
    const std::optional<std::size_t> item =
        index >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(index)) : std::nullopt;
    // The right press adjusts the selection before the menu is asked for, at the pointer's global
    // position.
    changeSelection([&](GridSelection& selection) { selection.rightPress(item); });
    emit contextMenuRequested(event->globalPos());
}

void CQuilletView::requestContextMenuAtCursor() {
    std::optional<std::size_t> cursor;
    changeSelection([&](GridSelection& selection) {
        cursor = selection.cursor();
        selection.rightPress(cursor);
    });
    // Without a cursor the menu opens at the middle of the first cell slot: with cell 100, that is
    // (50,50).
    QPoint point(layout_.cell / 2, layout_.cell / 2);
    if (cursor) {
        // The scroll comes first so the cell's center is taken in the scrolled viewport.
        scrollIntoView(*cursor);
        point = cellViewportRect(*cursor).center();
    }
    emit contextMenuRequested(viewport()->mapToGlobal(point));
}

} // namespace quillet
