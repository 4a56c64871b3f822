// The grid view's geometry and painting: the cells laid out in the viewport's width, the scroll
// range, the cell at a point, and the cells in sight painted.
#include "editor/gui/grid/CQuilletView.h"

#include "editor/gui/grid/GridPainting.h"
#include "editor/views/CThumbList.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace quillet {

// Lays the cells out for the viewport's current width, stores each item's cell rectangle, and sets
// both scroll ranges to the content size minus the page, never below 0. For example, content 1200
// high in a 400-high viewport gives a vertical range of 0 to 800, while content shorter than the
// page gives 0 to 0.
void CQuilletView::relayout() {
    CThumbList& thumbs = list();
    layout_ = ThumbLayout::compute(thumbs.count(), thumbs.cellSize().width, viewport()->width());
    for (std::size_t i = 0; i < thumbs.count(); ++i)
        thumbs.item(i)->cellRect = layout_.cellRect(i);
    const Size total = layout_.totalSize();
    const QSize page = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(total.width - page.width(), 0));
    horizontalScrollBar()->setPageStep(page.width());
    // A step of a tenth of a cell, at least 1: a cell of 96 scrolls 9 per step, a cell of 5
    // scrolls 1.
    horizontalScrollBar()->setSingleStep(std::max(layout_.cell / 10, 1));
    verticalScrollBar()->setRange(0, std::max(total.height - page.height(), 0));
    verticalScrollBar()->setPageStep(page.height());
    verticalScrollBar()->setSingleStep(std::max(layout_.cell / 10, 1));
    // The picture window depends on both the new layout and the scroll position, so it is
    // recomputed only after the ranges are set.
    keepPicturesNearSight();
    viewport()->update();
}

// Gives the list a picture window from keptPictureRange. Its inputs are the item count, the
// layout, the scroll top, the viewport height, the largest picture size for one cell at the
// screen's pixel ratio, and the budget. It runs again on every scroll, relayout and budget change.
void CQuilletView::keepPicturesNearSight() {
    CThumbList& thumbs = list();
    thumbs.setPictureWindow(keptPictureRange(
        thumbs.count(), layout_, verticalScrollBar()->value(), viewport()->height(),
        largestPictureBytes(layout_.cell, devicePixelRatioF()), pictureBudget_));
}

void CQuilletView::setPictureBudget(std::size_t bytes) {
    // A new budget takes effect at once rather than at the next scroll.
    pictureBudget_ = bytes;
    keepPicturesNearSight();
    viewport()->update();
}

// Asks for the items whose pictures were dropped, nearest first. The cells in sight come first,
// then up to one screen below (stopping at the kept window's end), then up to one screen above,
// walking upward. With sight 40 to 60, the order is 40..59, then 60..79, then 39 down to 20.
void CQuilletView::requestRereads() {
    const CThumbList& thumbs = list();
    const std::optional<ItemRange>& kept = thumbs.pictureWindow();
    // Without a picture window nothing has been dropped, so nothing is asked for.
    if (!kept) return;
    const ItemRange sight =
        itemsInSight(thumbs.count(), layout_, verticalScrollBar()->value(), viewport()->height());
    std::vector<ThumbRereader::Request> wanted;
    const auto want = [&](std::size_t index) {
        const CThumbItem& item = *thumbs.item(index);
        if (item.pictureDropped()) wanted.push_back({index, item.path});
    };
    // The cells in sight first, then a screen below (where a scroll usually goes), then above.
    for (std::size_t i = sight.first; i < sight.last; ++i)
        want(i);
    for (std::size_t i = sight.last; i < std::min(sight.last + sight.size(), kept->last); ++i)
        want(i);
    // Guards the unsigned subtraction: with sight starting at 10 and 20 cells in sight, the bound
    // is 0, not a wrapped value.
    const std::size_t above = sight.first > sight.size() ? sight.first - sight.size() : 0;
    // The post-decrement visits sight.first-1 down to the bound inclusive and stops before
    // wrapping below zero.
    for (std::size_t i = sight.first; i-- > std::max(above, kept->first);)
        want(i);
    // Each paint calls this, so an unchanged list is not sent to the rereader again.
    if (wanted == rereadWanted_) return;
    rereadWanted_ = wanted;
    if (wanted.empty()) {
        rereader_->cancel();
        return;
    }
    ThumbRereader::Settings settings;
    // Results carry this generation; takeRereads drops any that carry another.
    settings.generation = rereadGeneration_;
    settings.cell = thumbs.cellSize();
    settings.password = thumbs.password();
    settings.load = rereadLoad_;
    settings.load.pixelRatio = std::max(devicePixelRatioF(), 1.0);
    rereader_->want(std::move(settings), std::move(wanted));
}

void CQuilletView::takeRereads() {
    std::vector<std::pair<std::uint64_t, ThumbResult>> arrived;
    {
        // The lock is held only for the swap, and the results are applied after it is released.
        std::lock_guard lock(rereads_->mutex);
        arrived.swap(rereads_->results);
    }
    CThumbList& thumbs = list();
    for (auto& [generation, result] : arrived)
        if (generation == rereadGeneration_) (void)thumbs.applyReread(std::move(result));
}

QRect CQuilletView::cellViewportRect(std::size_t index) const {
    const Rect r = layout_.cellRect(index);
    return QRect(r.left - horizontalScrollBar()->value(), r.top - verticalScrollBar()->value(),
                 r.width(), r.height());
}

// Maps a viewport point to an item index, or -1. With cell 100, 4 columns and a vertical scroll of
// 250, the point (130,20) becomes document (130,270). That gives column 1, row 2 and index 9.
int CQuilletView::itemAtViewportPoint(QPoint point) const {
    const CThumbList& thumbs = list();
    const QPoint document =
        point + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // A zero or negative cell would divide by zero below.
    if (document.x() < 0 || document.y() < 0 || layout_.cell <= 0) return -1;
    const int column = document.x() / layout_.cell;
    const int row = document.y() / layout_.cell;
    if (column >= layout_.columns) return -1;
    const std::size_t index =
        static_cast<std::size_t>(row) * static_cast<std::size_t>(layout_.columns) +
        static_cast<std::size_t>(column);
    if (index >= thumbs.count()) return -1;
    // A point inside the cell's slot but outside its own rectangle still gives -1.
    return layout_.cellRect(index).contains({document.x(), document.y()}) ? static_cast<int>(index)
                                                                          : -1;
}

void CQuilletView::updateItem(std::size_t index) {
    viewport()->update(cellViewportRect(index));
}

// Scrolls vertically only, and only as far as needed: a cell above the view aligns its top with
// the view's top, and one below aligns its bottom with the view's bottom.
void CQuilletView::scrollIntoView(std::size_t index) {
    const Rect cell = layout_.cellRect(index);
    QScrollBar* bar = verticalScrollBar();
    if (cell.top < bar->value())
        bar->setValue(cell.top);
    else if (cell.bottom > bar->value() + viewport()->height())
        bar->setValue(cell.bottom - viewport()->height());
}

void CQuilletView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The painter is moved by the scroll so cells paint at document coordinates, and the dirty
    // rectangle is moved the opposite way to choose the cells.
    painter.translate(-scroll);
    paintGrid(painter, list(), layout_, event->rect().translated(scroll));
    if (marker_) paintReorderMarker(painter, *marker_);
    // Paints are where the visible range is known to have settled, so rereads are requested from
    // here.
    requestRereads();
    if (trace_ && trace_->on()) traceShownCells();
}

// Reports whether every item in the visible rows and columns is loaded. With top 0, height 300 and
// cell 100, it checks rows 0 to 2, because the -1 keeps an exact boundary out of the next row. The
// first index past the count ends the check as true, since every later index is larger.
bool CQuilletView::cellsInSightMade() const {
    const CThumbList& thumbs = list();
    if (layout_.cell <= 0) return true;
    const int top = verticalScrollBar()->value();
    const int left = horizontalScrollBar()->value();
    const int firstRow = top / layout_.cell;
    const int lastRow = (top + std::max(viewport()->height(), 1) - 1) / layout_.cell;
    const int firstColumn = left / layout_.cell;
    const int lastColumn =
        std::min(layout_.columns - 1, (left + std::max(viewport()->width(), 1) - 1) / layout_.cell);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const std::size_t index =
                static_cast<std::size_t>(row) * static_cast<std::size_t>(layout_.columns) +
                static_cast<std::size_t>(column);
            if (index >= thumbs.count()) return true;
            if (!thumbs.item(index)->loaded()) return false;
        }
    }
    return true;
}

void CQuilletView::traceShownCells() {
    if (list().count() == 0) return;
    if (!traced_.gridPainted) {
        traced_.gridPainted = true;
        trace_->mark("first-grid-paint");
    }
    // A cell whose file gives no picture stays a frame: the run's end stands for it.
    if (!traced_.screenPainted && (!running_ || cellsInSightMade())) {
        traced_.screenPainted = true;
        trace_->mark("first-screen-pictures");
    }
}

void CQuilletView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Columns depend on the viewport's width, so a resize lays everything out again.
    relayout();
}

void CQuilletView::scrollContentsBy(int, int) {
    // The scroll deltas are ignored: the picture window is recomputed and the whole viewport is
    // repainted instead.
    keepPicturesNearSight();
    viewport()->update();
}

} // namespace quillet
