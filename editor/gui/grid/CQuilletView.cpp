#include "editor/gui/grid/CQuilletView.h"

#include "editor/app/CQuilletApp.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/doc/DropProcessing.h"
#include "editor/gui/common/MessageBoxPrompter.h"
#include "editor/gui/grid/GridAccessible.h"
#include "editor/gui/grid/GridDrag.h"
#include "editor/gui/grid/GridPainting.h"
#include "editor/gui/grid/ThumbSettingsDialog.h"
#include "editor/gui/showedit/GridTipDriver.h"
#include "editor/res/Strings.h"
#include "editor/views/GridActions.h"
#include "platform/text/Text.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quillet {
namespace {

// How long one batch of reports may hold the GUI thread before it yields to other events.
constexpr qint64 kApplyBudgetMs = 8;
// The wait between two looks at a run that was asked to stop (the busy guard).
constexpr int kDeferPollMs = 200;
// How often a reorder drag scrolls on while the mouse stays above or below the grid.
constexpr int kAutoScrollMs = 50;
// A drag out starts once the mouse moved more than this many pixels from the press.
constexpr int kDragOutDistance = 10;
// Moves further than this left of or above the grid do not start a drag out.
constexpr int kDragOutMargin = 50;

bool folderExists(const std::string& folder) {
    std::error_code error;
    return !folder.empty() && std::filesystem::is_directory(folder, error);
}

// Whether the folder holds a file scrambled with a password (".XGP" in any case).
bool holdsPasswordFiles(const std::string& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (platform::endsWithNoCase(it->path().filename().string(), ".XGP")) return true;
    }
    return false;
}

} // namespace

CQuilletView::CQuilletView(CQuilletDoc& doc, QWidget* parent)
    : QAbstractScrollArea(parent), doc_(doc) {
    installGridAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setAccessibleName(QString::fromStdString(std::string(text(kGridAccessibleName))));
    deferTimer_.setInterval(kDeferPollMs);
    connect(&deferTimer_, &QTimer::timeout, this, &CQuilletView::retryDeferred);
    autoScrollTimer_.setInterval(kAutoScrollMs);
    connect(&autoScrollTimer_, &QTimer::timeout, this, &CQuilletView::autoScrollStep);
    viewport()->setAcceptDrops(true);
    list().addListener(listFollower_);
    // The cell tip: name, folder, size, date and pixel size of the cell under the pointer.
    tipDriver_ = new GridTipDriver(viewport(), [this](QPoint point) -> std::optional<std::string> {
        if (reordering_) return std::nullopt; // no tip over the insertion marker
        const int index = itemAtViewportPoint(point);
        const CThumbItem* item =
            index >= 0 ? list().item(static_cast<std::size_t>(index)) : nullptr;
        if (!item || item->content.label.empty()) return std::nullopt;
        return item->content.label;
    });
    relayout();
}

CQuilletView::~CQuilletView() {
    list().removeListener(listFollower_);
    deferTimer_.stop();
    production_.requestStop();
    production_.wait();
    if (running_ && app_) app_->setBusy(false);
}

CThumbList& CQuilletView::list() const {
    return showMode_ ? doc_.showThumbs() : doc_.folderThumbs();
}

void CQuilletView::setShowMode(bool showMode) {
    if (showMode_ == showMode) return;
    stopProduction();
    list().removeListener(listFollower_);
    showMode_ = showMode;
    list().addListener(listFollower_);
    // Anything still on its way belongs to the other list.
    ++run_;
    pending_.clear();
    relayout();
    cellsReset();
}

void CQuilletView::setPasswordAsker(std::function<std::optional<std::string>()> ask) {
    askPassword_ = std::move(ask);
}

void CQuilletView::setPrompter(platform::Prompter* prompter) {
    prompter_ = prompter;
}

platform::Prompter& CQuilletView::prompter() {
    if (prompter_) return *prompter_;
    if (!ownPrompter_) ownPrompter_ = std::make_unique<MessageBoxPrompter>(this);
    return *ownPrompter_;
}

// Production -------------------------------------------------------------------------------

bool CQuilletView::askPasswordIfNeeded(const std::string& folder) {
    CThumbList& thumbs = list();
    const bool known = !thumbs.passwordFolder().empty() &&
                       thumbs.passwordFolder() == platform::toUpperForCompare(folder);
    if (known || !holdsPasswordFiles(folder)) return false;
    std::optional<std::string> password;
    if (askPassword_) password = askPassword_();
    // Cancel stores an empty password for the folder: it is not asked again, and its scrambled
    // files stay grey frames.
    thumbs.setPassword(password.value_or(std::string{}), folder);
    return true;
}

bool CQuilletView::startProduction(const std::string& folder, bool rebuild, bool fillFromFolder) {
    if (running_ || production_.running()) return false;
    if (!folderExists(folder)) return false;
    askPasswordIfNeeded(folder);
    folder_ = folder;
    ThumbJob job = ThumbJob::forList(list(), folder, rebuild, showMode_, fillFromFolder);
    // Every core and the desktops' shared thumbnail cache, as the settings allow.
    if (app_) applyThumbSettings(job, app_->settings().snapshot());
    job.load.pixelRatio = std::max(devicePixelRatioF(), 1.0);
    const std::uint64_t run = ++run_;
    pending_.clear();
    // The worker only fills the queue; `this` outlives it (the destructor waits for the run).
    auto queue = queue_;
    auto send = [this, queue, run](auto body) {
        if (queue->push(ThumbReport{run, std::move(body)}))
            QMetaObject::invokeMethod(this, &CQuilletView::drainReports, Qt::QueuedConnection);
    };
    ThumbCallbacks callbacks;
    callbacks.listChanged = [send](ThumbListChange change) { send(std::move(change)); };
    callbacks.itemDone = [send](ThumbResult result) { send(std::move(result)); };
    callbacks.progress = [send](const platform::Progress& progress) {
        send(ThumbProgress{progress.done, progress.total});
    };
    callbacks.finished = [send](ThumbRunEnd end) { send(end); };
    if (!production_.start(std::move(job), std::move(callbacks))) return false;
    setRunning(true);
    return true;
}

void CQuilletView::setRunning(bool running) {
    if (running_ == running) return;
    running_ = running;
    if (!running) idleRefresh_ = false;
    if (app_) app_->setBusy(running);
    emit productionRunningChanged(running);
}

void CQuilletView::cancelProduction() {
    if (running_) production_.requestStop();
}

void CQuilletView::stopProduction() {
    if (!running_) return;
    production_.requestStop();
    production_.wait();
    // Everything the run sent is in the queue now: what it made is taken, then the run is over
    // and nothing of it can arrive later.
    const std::uint64_t run = run_;
    for (ThumbReport& report : queue_->takeAll())
        pending_.push_back(std::move(report));
    while (!pending_.empty()) {
        ThumbReport report = std::move(pending_.front());
        pending_.pop_front();
        if (report.run == run) apply(report);
    }
    if (running_) finishRun(ThumbRunEnd{true, false, list().count()});
    ++run_;
}

void CQuilletView::drainReports() {
    for (ThumbReport& report : queue_->takeAll())
        pending_.push_back(std::move(report));
    QElapsedTimer clock;
    clock.start();
    while (!pending_.empty()) {
        ThumbReport report = std::move(pending_.front());
        pending_.pop_front();
        // A report of a run the view has left behind never touches the list.
        if (report.run == run_) apply(report);
        if (clock.elapsed() >= kApplyBudgetMs) break;
    }
    if (!pending_.empty())
        QMetaObject::invokeMethod(this, &CQuilletView::drainReports, Qt::QueuedConnection);
}

void CQuilletView::apply(ThumbReport& report) {
    CThumbList& thumbs = list();
    if (auto* change = std::get_if<ThumbListChange>(&report.body)) {
        // The list announces the change as a refill: the cells are laid out anew.
        const platform::Result applied = thumbs.apply(*change);
        if (!applied && !applied.message().empty())
            prompter().showMessage(applied.message(), platform::MessageKind::Warning);
        emit productionProgress(0, static_cast<int>(thumbs.count()));
    } else if (auto* result = std::get_if<ThumbResult>(&report.body)) {
        // The item that takes it announces its thumbnail: its cell is painted again.
        (void)thumbs.apply(std::move(*result));
    } else if (auto* progress = std::get_if<ThumbProgress>(&report.body)) {
        // The scroll range follows every tenth item, as the cells arrive.
        relayout();
        emit productionProgress(static_cast<int>(progress->done),
                                static_cast<int>(progress->total));
    } else if (auto* end = std::get_if<ThumbRunEnd>(&report.body)) {
        finishRun(*end);
    }
}

void CQuilletView::finishRun(const ThumbRunEnd& end) {
    list().apply(end);
    relayout();
    viewport()->update();
    // The run has listed its folder: a file named at start that is not among its items (no
    // picture the grid shows) is not waited for any longer, so no later list selects it.
    selectPendingFile();
    selectWhenListed_.clear();
    const int total = static_cast<int>(list().count());
    if (!end.stopped) emit productionProgress(total, total);
    emit statusMessage(QString());
    setRunning(false);
}

// The busy guard ------------------------------------------------------------------------------

bool CQuilletView::guard(const std::function<void()>& command, bool mayCancel, bool ask) {
    if (!running_) return true;
    if (!idleRefresh_) {
        if (!mayCancel) return false;
        if (ask && prompter().askYesNo(text(kAbortThumbnailsQuestion)) != platform::Answer::Yes)
            return false;
    }
    deferred_ = command;
    production_.requestStop();
    deferTimer_.start();
    return false;
}

void CQuilletView::retryDeferred() {
    if (running_) {
        production_.requestStop();
        return;
    }
    deferTimer_.stop();
    auto command = std::exchange(deferred_, nullptr);
    if (command) command();
}

void CQuilletView::refresh() {
    if (!guard([this] { refresh(); }, true, false)) return;
    if (!folderExists(folder_)) return;
    if (app_ && !showMode_) app_->setImageFolder(folder_);
    startProduction(folder_, false);
    viewport()->update();
}

void CQuilletView::idleCheck() {
    if (showMode_ || running_ || settingsOpen_ || reordering_ || !folderExists(folder_)) return;
    if (startProduction(folder_, false)) idleRefresh_ = true;
}

void CQuilletView::openFolder(const std::string& folder) {
    if (!guard([this, folder] { openFolder(folder); }, true, false)) return;
    if (!folderExists(folder)) return;
    askPasswordIfNeeded(folder);
    if (!showMode_) {
        ++run_; // nothing of an earlier run belongs to the emptied list
        list().clear();
    }
    folder_ = folder;
    if (app_ && !showMode_) app_->setImageFolder(folder);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewport()->update();
    startProduction(folder, true);
}

void CQuilletView::editThumbnailSettings(CQuilletApp& app) {
    if (!guard([this, &app] { editThumbnailSettings(app); }, true, false)) return;
    settingsOpen_ = true;
    const bool changed = editThumbSettings(this, app);
    settingsOpen_ = false;
    if (!changed) return;
    doc_.applyThumbSize(ThumbSettings::load(app.settings()).cellSize());
    relayout();
    startProduction(folder_, true);
}

// Layout and painting -------------------------------------------------------------------------

void CQuilletView::relayout() {
    CThumbList& thumbs = list();
    layout_ = ThumbLayout::compute(thumbs.count(), thumbs.cellSize().width, viewport()->width());
    for (std::size_t i = 0; i < thumbs.count(); ++i)
        thumbs.item(i)->cellRect = layout_.cellRect(i);
    const Size total = layout_.totalSize();
    const QSize page = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(total.width - page.width(), 0));
    horizontalScrollBar()->setPageStep(page.width());
    horizontalScrollBar()->setSingleStep(std::max(layout_.cell / 10, 1));
    verticalScrollBar()->setRange(0, std::max(total.height - page.height(), 0));
    verticalScrollBar()->setPageStep(page.height());
    verticalScrollBar()->setSingleStep(std::max(layout_.cell / 10, 1));
    viewport()->update();
}

QRect CQuilletView::cellViewportRect(std::size_t index) const {
    const Rect r = layout_.cellRect(index);
    return QRect(r.left - horizontalScrollBar()->value(), r.top - verticalScrollBar()->value(),
                 r.width(), r.height());
}

int CQuilletView::itemAtViewportPoint(QPoint point) const {
    const CThumbList& thumbs = list();
    const QPoint document =
        point + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (document.x() < 0 || document.y() < 0 || layout_.cell <= 0) return -1;
    const int column = document.x() / layout_.cell;
    const int row = document.y() / layout_.cell;
    if (column >= layout_.columns) return -1;
    const std::size_t index =
        static_cast<std::size_t>(row) * static_cast<std::size_t>(layout_.columns) +
        static_cast<std::size_t>(column);
    if (index >= thumbs.count()) return -1;
    return layout_.cellRect(index).contains({document.x(), document.y()}) ? static_cast<int>(index)
                                                                          : -1;
}

void CQuilletView::updateItem(std::size_t index) {
    viewport()->update(cellViewportRect(index));
}

void CQuilletView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.translate(-scroll);
    paintGrid(painter, list(), layout_, event->rect().translated(scroll));
    if (marker_) paintReorderMarker(painter, *marker_);
}

void CQuilletView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void CQuilletView::scrollContentsBy(int, int) {
    viewport()->update();
}

void CQuilletView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && leftDown_ && reorderPending_) {
        // The item stays where it was; the release that follows does nothing.
        stopReorder();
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
        const int pageRows = std::max(viewport()->height() / std::max(layout_.cell, 1), 1);
        GridKeyOutcome outcome = GridKeyOutcome::Ignored;
        changeSelection([&](GridSelection& selection) {
            outcome = selection.key(gridKey, modifiers, std::max(layout_.columns, 1), pageRows);
        });
        if (outcome == GridKeyOutcome::Activate && selection_.cursor())
            emit itemActivated(static_cast<int>(*selection_.cursor()));
        else if (outcome == GridKeyOutcome::Remove)
            emit removeRequested();
        else if (selection_.cursor())
            scrollIntoView(*selection_.cursor());
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

namespace {

Modifiers modifiersOf(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier)};
}

} // namespace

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
    reordering_ = false;
    dragOutTried_ = false;
    // A press on a selected item keeps the selection until the release, so that a drag takes
    // every selected file; anywhere else the click counts at once and the press may already
    // drag the item it selected.
    const CThumbItem* pressed = item ? list().item(*item) : nullptr;
    clickOnRelease_ = pressed && pressed->selected;
    changeSelection([&](GridSelection& selection) {
        if (!clickOnRelease_) selection.release(item, modifiers);
        reorderPending_ = selection.press(item, modifiers, showMode_);
    });
    if (reorderPending_) dragged_ = *item;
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

void CQuilletView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !leftDown_) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    leftDown_ = false;
    const QPoint point = event->position().toPoint();
    if (reordering_) {
        finishReorder(point);
        return;
    }
    reorderPending_ = false;
    if (!clickOnRelease_) return;
    clickOnRelease_ = false;
    const int index = itemAtViewportPoint(point);
    const std::optional<std::size_t> item =
        index >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(index)) : std::nullopt;
    const Modifiers modifiers = modifiersOf(event->modifiers());
    changeSelection([&](GridSelection& selection) { selection.release(item, modifiers); });
}

void CQuilletView::changeSelection(const std::function<void(GridSelection&)>& change) {
    CThumbList& thumbs = list();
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

void CQuilletView::scrollIntoView(std::size_t index) {
    const Rect cell = layout_.cellRect(index);
    QScrollBar* bar = verticalScrollBar();
    if (cell.top < bar->value())
        bar->setValue(cell.top);
    else if (cell.bottom > bar->value() + viewport()->height())
        bar->setValue(cell.bottom - viewport()->height());
}

void CQuilletView::mouseDoubleClickEvent(QMouseEvent* event) {
    const int index = itemAtViewportPoint(event->position().toPoint());
    if (event->button() != Qt::LeftButton || index < 0) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    emit itemActivated(index);
}

void CQuilletView::announceSelected(std::size_t i) {
    updateItem(i);
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(this);
    if (!grid) return;
    QAccessibleInterface* cell = grid->child(static_cast<int>(i));
    if (!cell) return;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent stateEvent(cell, changed);
    QAccessible::updateAccessibility(&stateEvent);
}

void CQuilletView::selectItem(int index, bool toggle) {
    const std::optional<std::size_t> item =
        index >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(index)) : std::nullopt;
    changeSelection([&](GridSelection& selection) { selection.release(item, {false, toggle}); });
}

// Context menu ----------------------------------------------------------------------------------

void CQuilletView::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() != QContextMenuEvent::Mouse) {
        // The Menu key, as the platform passes it on.
        requestContextMenuAtCursor();
        return;
    }
    // The event comes from the viewport: its point is a viewport point.
    const int index = itemAtViewportPoint(event->pos());
    const std::optional<std::size_t> item =
        index >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(index)) : std::nullopt;
    changeSelection([&](GridSelection& selection) { selection.rightPress(item); });
    emit contextMenuRequested(event->globalPos());
}

void CQuilletView::requestContextMenuAtCursor() {
    std::optional<std::size_t> cursor;
    changeSelection([&](GridSelection& selection) {
        cursor = selection.cursor();
        selection.rightPress(cursor);
    });
    QPoint point(layout_.cell / 2, layout_.cell / 2);
    if (cursor) {
        scrollIntoView(*cursor);
        point = cellViewportRect(*cursor).center();
    }
    emit contextMenuRequested(viewport()->mapToGlobal(point));
}

std::optional<std::size_t> CQuilletView::focusItem() const {
    const std::optional<std::size_t> focus = selection_.focus();
    const CThumbItem* item = focus ? list().item(*focus) : nullptr;
    if (!item || !item->selected) return std::nullopt;
    return focus;
}

void CQuilletView::toggleSelectAll() {
    changeSelection([](GridSelection& selection) { selection.toggleSelectAll(); });
}

int CQuilletView::selectedCount() const {
    return static_cast<int>(list().selectedCount());
}

void CQuilletView::followList(const ThumbListNotice& notice) {
    if (notice.changesStructure()) {
        relayout();
        cellsReset();
        return;
    }
    for (std::size_t i = notice.first; i < notice.first + notice.count; ++i)
        updateItem(i);
}

void CQuilletView::selectWhenListed(std::string path) {
    selectWhenListed_ = std::move(path);
    selectPendingFile();
}

void CQuilletView::selectPendingFile() {
    if (selectWhenListed_.empty()) return;
    const CThumbList& thumbs = list();
    for (std::size_t i = 0; i < thumbs.count(); ++i) {
        if (thumbs.item(i)->path != selectWhenListed_) continue;
        selectWhenListed_.clear();
        selectItem(static_cast<int>(i), false);
        scrollIntoView(i);
        return;
    }
}

void CQuilletView::cellsReset() {
    // A tip must not go on naming a cell that moved or went.
    if (tipDriver_) tipDriver_->cellsChanged();
    selectPendingFile();
    if (auto* grid = dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(this)))
        grid->forgetCells();
    if (QAccessible::isActive()) {
        QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reorder);
    }
}

// Drags --------------------------------------------------------------------------------------

std::vector<std::string> CQuilletView::selectedPaths() const {
    std::vector<std::string> paths;
    const CThumbList& thumbs = list();
    for (std::size_t i = 0; i < thumbs.count(); ++i)
        if (thumbs.item(i)->selected) paths.push_back(thumbs.item(i)->path);
    return paths;
}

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
    const DropOutcome outcome = receiveDrop(doc_, showMode_, folder, request, prompter());
    // Items the drop removed or added to the show were announced by the list; the refresh
    // brings the cells of the new files.
    if (outcome.refresh) refresh();
    if (!outcome.copied.empty() || !outcome.addedToShow.empty()) emit filesDropped();
}

} // namespace quillet
