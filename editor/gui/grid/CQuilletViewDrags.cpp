// The grid view's drags: an item moved to another place in the list (insertion marker,
// scrolling at the edges), the selected files dragged out of the window, and files dropped on
// the grid from a file manager or another editor window.
#include "editor/gui/grid/CQuilletView.h"

#include "editor/app/CQuilletApp.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/doc/DropProcessing.h"
#include "editor/gui/common/QtText.h"
#include "editor/gui/common/WorkerProgress.h"
#include "editor/gui/grid/GridDrag.h"
#include "editor/gui/grid/GridPainting.h"
#include "editor/views/CThumbList.h"
#include "editor/views/GridActions.h"
#include "platform/ui/Prompter.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

namespace quillet {
namespace {

// A drag out starts once the mouse moved more than this many pixels from the press.
constexpr int kDragOutDistance = 10;
// Moves further than this left of or above the grid do not start a drag out.
constexpr int kDragOutMargin = 50;

} // namespace

std::vector<std::string> CQuilletView::selectedPaths() const {
    std::vector<std::string> paths;
    const CThumbList& thumbs = list();
    for (std::size_t i = 0; i < thumbs.count(); ++i)
        if (thumbs.item(i)->selected) paths.push_back(thumbs.item(i)->path);
    return paths;
}

void CQuilletView::mouseMoveEvent(QMouseEvent* event) {
    if (!leftDown_ || !event->buttons().testFlag(Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    if (reorderPending_) {
        // A press that did not move is a click: the item moves only once the mouse does.
        if (!reordering_ &&
            (point - pressPoint_).manhattanLength() < QApplication::startDragDistance())
            return;
        if (!reordering_) {
            reordering_ = true;
            clickOnRelease_ = false;
            viewport()->setCursor(Qt::DragMoveCursor);
        }
        moveReorder(point);
        return;
    }
    if (dragOutTried_ || selectedCount() == 0) return;
    if (point.x() < -kDragOutMargin || point.y() < -kDragOutMargin) return;
    const QPoint moved = point - pressPoint_;
    if (moved.x() * moved.x() + moved.y() * moved.y() <= kDragOutDistance * kDragOutDistance)
        return;
    clickOnRelease_ = false;
    if (running_ && idleRefresh_) {
        // The idle check gives way without a question; a later move starts the drag once it
        // has stopped.
        guard([] {}, true, false);
        return;
    }
    dragOutTried_ = true;
    startDragOut();
}

// The reorder drag -------------------------------------------------------------------------------

void CQuilletView::moveReorder(QPoint point) {
    reorderPoint_ = point;
    const int scroll =
        reorderAutoScroll(point.y(), viewport()->height(), verticalScrollBar()->value());
    if (scroll != 0) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + scroll);
        if (!autoScrollTimer_.isActive()) autoScrollTimer_.start();
    } else {
        autoScrollTimer_.stop();
    }
    updateMarker();
}

void CQuilletView::autoScrollStep() {
    if (!reordering_) {
        autoScrollTimer_.stop();
        return;
    }
    moveReorder(reorderPoint_);
}

void CQuilletView::updateMarker() {
    const CThumbList& thumbs = list();
    const int index = itemAtViewportPoint(reorderPoint_);
    std::optional<Rect> under;
    std::optional<Rect> last;
    if (index >= 0) under = layout_.cellRect(static_cast<std::size_t>(index));
    if (thumbs.count() > 0) last = layout_.cellRect(thumbs.count() - 1);
    setMarker(reorderMarker(under, last));
}

void CQuilletView::setMarker(std::optional<Rect> marker) {
    if (marker == marker_) return;
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (marker_) viewport()->update(reorderMarkerArea(*marker_).translated(-scroll));
    marker_ = marker;
    if (marker_) viewport()->update(reorderMarkerArea(*marker_).translated(-scroll));
}

void CQuilletView::finishReorder(QPoint point) {
    const QPoint document =
        point + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    stopReorder();
    // The list announces the move (a show's list after the show's own notice, which also marks
    // the show changed; the folder list only changes its display order).
    (void)list().reorder(dragged_, {document.x(), document.y()});
    changeSelection([](GridSelection& selection) { selection.endReorder(); });
}

void CQuilletView::stopReorder() {
    reorderPending_ = false;
    reordering_ = false;
    autoScrollTimer_.stop();
    setMarker(std::nullopt);
    viewport()->unsetCursor();
}

// Out of the window and into it ----------------------------------------------------------------

void CQuilletView::startDragOut() {
    // Not while thumbnails are made: the question is asked, and either answer ends the drag.
    if (!guard([] {}, true, true)) return;
    const std::vector<std::string> paths = selectedPaths();
    if (paths.empty()) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(gridDragData(paths).release());
    const CThumbList& thumbs = list();
    for (std::size_t i = 0; i < thumbs.count(); ++i) {
        if (!thumbs.item(i)->selected) continue;
        const QPixmap pixmap = dragPixmap(thumbs.item(i)->content);
        if (!pixmap.isNull()) {
            drag->setPixmap(pixmap);
            drag->setHotSpot(QPoint(pixmap.width() / 2, pixmap.height() / 2));
        }
        break;
    }
    // The drag takes the button over: its release does not reach the grid.
    leftDown_ = false;
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    // Dropped somewhere: files moved away leave the grid.
    if (action != Qt::IgnoreAction) refresh();
}

bool CQuilletView::acceptsDrag(const QDropEvent& event) const {
    // A drag out of this grid dropped back on it would only copy its files onto themselves.
    return event.source() != this && event.mimeData() && offersFiles(*event.mimeData());
}

void CQuilletView::showDropEffect(QDropEvent& event) const {
    const DropEffect effect = dragOverEffect(fromEditorWindow(*event.mimeData()),
                                             event.modifiers().testFlag(Qt::ControlModifier));
    const Qt::DropAction action = dropAction(effect, event.possibleActions());
    if (action == Qt::IgnoreAction) {
        event.ignore();
        return;
    }
    event.setDropAction(action);
    event.accept();
}

void CQuilletView::dragEnterEvent(QDragEnterEvent* event) {
    if (!acceptsDrag(*event)) {
        event->ignore();
        return;
    }
    showDropEffect(*event);
}

void CQuilletView::dragMoveEvent(QDragMoveEvent* event) {
    if (!acceptsDrag(*event)) {
        event->ignore();
        return;
    }
    showDropEffect(*event);
}

void CQuilletView::dragLeaveEvent(QDragLeaveEvent* event) {
    event->accept();
}

void CQuilletView::dropEvent(QDropEvent* event) {
    if (!acceptsDrag(*event)) {
        event->ignore();
        return;
    }
    DropRequest request =
        readDrop(droppedData(*event->mimeData()), event->modifiers().testFlag(Qt::ControlModifier));
    const Qt::DropAction action =
        dropAction(request.move ? DropEffect::Move : DropEffect::Copy, event->possibleActions());
    if (action == Qt::IgnoreAction || request.paths.empty()) {
        event->ignore();
        return;
    }
    request.move = action == Qt::MoveAction;
    event->setDropAction(action);
    event->accept();
    receiveFiles(request);
}

void CQuilletView::receiveFiles(const DropRequest& request) {
    // The drop changes the list a run works on: the run ends first (its cells stay) and the
    // refresh afterwards makes the cells of the new files.
    stopProduction();
    const std::string& showFolder = doc_.show().showFolder();
    const std::string folder = showMode_ && !showFolder.empty() ? showFolder : folder_;
    if (folder.empty()) return;
    // The copies run on a worker behind a progress dialog with Cancel: many large photos must
    // not freeze the window. Its questions come back here.
    DropHooks hooks;
    // Files moved out of another folder: every instance showing it hears of it.
    if (app_) hooks.folderMessages = &app_->folderMessages();
    hooks.runTransfer = [this](const TransferRequest& transfer) {
        TransferOutcome done;
        runWithProgress(this, qtextWith(kProgressDropping, transfer.folder), prompter(),
                        [&](platform::Prompter& asker, const platform::WorkControl& work) {
                            done = transferFiles(transfer, asker, work);
                        });
        return done;
    };
    const DropOutcome outcome = receiveDrop(doc_, showMode_, folder, request, prompter(), hooks);
    // Items the drop removed or added to the show were announced by the list; the refresh
    // brings the cells of the new files.
    if (outcome.refresh) refresh();
    if (!outcome.copied.empty() || !outcome.addedToShow.empty()) emit filesDropped();
}

} // namespace quillet
