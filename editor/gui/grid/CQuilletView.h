// The main view: the thumbnail grid of the current folder (browser mode) or of the show being
// edited (show mode). It lays the document's thumbnail list out in square cells, paints only
// the cells in sight, and runs the production of the thumbnails on the core's worker: the
// worker's reports come back to the GUI thread through a queue and are applied here, in
// batches small enough that the window stays responsive.
//
// A run has a number; reports of a run the view has left behind (stopped and replaced, or its
// list refilled) are dropped, so they never land in another list. Commands that must not
// overlap a run go through guard(): it stops the run and re-issues the command once the run
// has ended, asking first (message 228) where the command says so.
//
// The mouse: a press on the single selected item in show mode (or with Shift) drags that item
// to another place in the list, with an insertion marker and scrolling at the edges; otherwise a
// press on selected items and a move of ten pixels drags their files out of the window. Files
// dragged in from a file manager or another editor window are copied (or moved) into the
// folder and, in show mode, added to the show.
//
// The view follows the list it shows through the list's notices (ThumbListListener.h): cells
// added, removed, moved or refilled are laid out anew and the accessible tree and the cell tip
// forget the old ones; a cell whose thumbnail is ready is painted again. Whoever changes the
// list (a file command, show editing, a production run's reports) tells the list, not the view.
//
// The code is split by concern: CQuilletView.cpp (construction, the list followed),
// CQuilletViewLayout.cpp (geometry and painting), CQuilletViewSelection.cpp (clicks, keys,
// context menu), CQuilletViewDrags.cpp (reorder, drag out, drops) and
// CQuilletViewProduction.cpp (runs, their reports, the busy guard, refresh, settings).
#pragma once

#include "editor/gui/grid/ThumbReportQueue.h"
#include "editor/views/DropData.h"
#include "editor/views/Geometry.h"
#include "editor/views/GridSelection.h"
#include "editor/views/ThumbLayout.h"
#include "editor/views/ThumbListListener.h"
#include "editor/views/ThumbPictureWindow.h"
#include "editor/views/ThumbProduction.h"
#include "editor/views/ThumbRereader.h"
#include "platform/system/TimingTrace.h"

#include <QAbstractScrollArea>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Prompter;
}

namespace quillet {

class CQuilletApp;
class CQuilletDoc;
class GridTipDriver;
class CThumbList;

class CQuilletView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit CQuilletView(CQuilletDoc& doc, QWidget* parent = nullptr);
    ~CQuilletView() override; // stops and waits for a run

    // Which of doc.folderThumbs() and doc.showThumbs() is shown.
    void setShowMode(bool showMode);
    bool showMode() const { return showMode_; }

    // A production run over the shown list; false (nothing started) while one is running, or
    // when the folder is empty or missing. rebuild: clear (browser mode) or make every cell
    // anew (show mode) first; fillFromFolder: show mode, a new show takes the folder's images.
    bool startProduction(const std::string& folder, bool rebuild, bool fillFromFolder = false);
    // Stops the run and waits for its end; the cells made so far stay. Nothing the run sent
    // lands after this returns.
    void stopProduction();
    // Sets the stop flag and returns at once (Esc); the run ends after its current item.
    void cancelProduction();
    bool productionRunning() const { return running_; }
    // Blocks this thread until the run has sent a made cell that the view has not taken yet,
    // at most for the limit; whether it has. For tests that stop a run which has made something
    // while the view took none of it.
    bool waitForUntakenCell(std::chrono::milliseconds limit) {
        return queue_->waitFor<ThumbResult>(limit);
    }
    // F5: the shown folder synchronised and changed files made again (deferred during a run).
    void refresh();
    // The idle check: in browser mode, when nothing runs, a refresh that only looks for
    // changed files.
    void idleCheck();
    // Opens a folder in browser mode: password for scrambled images when needed, the list
    // emptied, then a rebuild.
    void openFolder(const std::string& folder);
    const std::string& folder() const { return folder_; }

    int selectedCount() const;
    // Asked when a folder holds .XGP files and no password is known; nullopt on Cancel.
    void setPasswordAsker(std::function<std::optional<std::string>()> ask);
    // Where questions and messages go (message 228); message boxes over the view by default.
    void setPrompter(platform::Prompter* prompter);
    // When given, the application's busy flag follows the production run and a refresh makes
    // the folder the application's image folder.
    void setApplication(CQuilletApp* app) { app_ = app; }
    // Where the moments of showing a folder are marked: "folder-chosen", "folder-listed" (the
    // run's list of the folder taken on the GUI thread), "first-grid-paint"
    // (its cells as frames), "first-screen-pictures" (every cell in sight with its picture, or
    // the run over), "all-thumbnails" (the run's end). The program's trace (QUILLET_TRACE) by
    // default, which writes nothing unless asked; each mark once per rebuild (a folder shown).
    void setTimingTrace(platform::TimingTrace* trace) { trace_ = trace; }

    // The busy guard. While no run is active the command runs now and true comes back. While
    // one is: a command that may not cancel is refused (false) unless the run is an idle
    // refresh; one that asks shows message 228 and is refused on No; otherwise the run is
    // stopped and the command re-issued once it has ended (false: nothing done now).
    bool guard(const std::function<void()>& command, bool mayCancel, bool ask);

    // The thumbnail settings dialog (busy guard, may cancel without asking); on a new size both
    // lists take it and the grid is rebuilt.
    void editThumbnailSettings(CQuilletApp& app);

    // Layout, for the interaction and file commands.
    CThumbList& list() const;
    // Selects the item of that file, now or as soon as a run has listed it, and scrolls to it.
    void selectWhenListed(std::string path);
    // What the pictures kept in memory may take beyond the cells in sight and a screen above
    // and below them (kPictureBudgetBytes unless a test or benchmark says otherwise).
    void setPictureBudget(std::size_t bytes);
    // The cell tip (for tests).
    GridTipDriver* tipDriver() const { return tipDriver_; }
    ThumbLayout layout() const { return layout_; }
    // The item at a point of the viewport; -1 when none.
    int itemAtViewportPoint(QPoint point) const;
    // The cell of item i in viewport coordinates.
    QRect cellViewportRect(std::size_t index) const;
    void updateItem(std::size_t index);
    // Selects one item alone, or toggles it (Ctrl+click); emits selectionChanged.
    void selectItem(int index, bool toggle);

    // Drags
    // The selected items' files in display order (what a drag out of the grid carries).
    std::vector<std::string> selectedPaths() const;
    // Whether the item of a reorder drag is being moved now.
    bool reorderActive() const { return reordering_; }
    // The context menu's side of the selection.
    // The item single-item commands act on; none when nothing is selected.
    std::optional<std::size_t> focusItem() const;
    // "Select all": every item, or none when every item was selected already.
    void toggleSelectAll();

signals:
    void selectionChanged();
    // A double-click on a cell (what it does depends on the mode and the item's kind).
    void itemActivated(int index);
    // The Delete key: the mode's Remove/Delete command on the selection.
    void removeRequested();
    void productionRunningChanged(bool running);
    void productionProgress(int done, int total);
    void statusMessage(const QString& text);
    // Drags: files dropped on the grid changed the folder or the show.
    void filesDropped();
    // The right button (or the Menu key, Shift+F10) asks for the grid's context menu at this
    // screen point; the selection has already taken the press.
    void contextMenuRequested(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Drags
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    // Runs a change of the selection state machine on the shown list and announces the cells
    // whose selected state changed.
    void changeSelection(const std::function<void(GridSelection&)>& change);
    void announceSelected(std::size_t index);
    // The keyboard's context menu: at the cursor's cell, or at the grid's corner without one.
    void requestContextMenuAtCursor();
    void scrollIntoView(std::size_t index);
    void relayout();
    void setRunning(bool running);
    // Opening another folder during a run: the run is left behind at once (its threads finish
    // the pictures they are decoding, and nothing of it lands in the list any more).
    void leaveRun();
    // Only the cells near those in sight keep their pictures (ThumbPictureWindow.h).
    void keepPicturesNearSight();
    // The cells in sight (and a screen below and above) whose pictures were let go are read
    // again on the rereader; what it read is taken here.
    void requestRereads();
    void takeRereads();
    void post(ThumbReport report);
    // Asks for drainReports on the GUI thread (from any thread), after the paints asked for.
    void postDrain();
    void drainReports();
    void apply(ThumbReport& report);
    void finishRun(const ThumbRunEnd& end);
    void retryDeferred();
    bool askPasswordIfNeeded(const std::string& folder);
    platform::Prompter& prompter();
    // The cells were made anew (list refilled, entries added, removed or moved, mode changed):
    // screen readers and the cell tip forget the old ones.
    void cellsReset();
    void selectPendingFile();

    // Drags
    void moveReorder(QPoint point);
    void autoScrollStep();
    void updateMarker();
    void setMarker(std::optional<Rect> marker);
    void finishReorder(QPoint point);
    void stopReorder();
    void startDragOut();
    bool acceptsDrag(const QDropEvent& event) const;
    void showDropEffect(QDropEvent& event) const;
    void receiveFiles(const DropRequest& request);

    // The timing marks of a paint (first cells, first screen with pictures).
    void traceShownCells();
    bool cellsInSightMade() const;

    // The shown list's notices: its cells laid out and painted anew.
    void followList(const ThumbListNotice& notice);
    class ListFollower : public ThumbListListener {
    public:
        explicit ListFollower(CQuilletView& view) : view_(view) {}
        void thumbListChanged(const ThumbListNotice& notice) override { view_.followList(notice); }

    private:
        CQuilletView& view_;
    };

    CQuilletDoc& doc_;
    ListFollower listFollower_{*this};
    CQuilletApp* app_ = nullptr;
    bool showMode_ = false;
    std::string folder_;
    ThumbLayout layout_;

    ThumbProduction production_;
    std::uint64_t run_ = 0;     // the run whose reports are taken
    bool running_ = false;      // from the start until its end was applied
    bool idleRefresh_ = false;  // the active run came from the idle check
    bool settingsOpen_ = false; // no idle refresh while the settings dialog is up
    std::shared_ptr<ThumbReportQueue> queue_ = std::make_shared<ThumbReportQueue>();
    std::deque<ThumbReport> pending_;
    bool drainPosted_ = false;

    std::function<void()> deferred_; // re-issued once the stopped run has ended

    std::function<std::optional<std::string>()> askPassword_;
    bool askingPassword_ = false; // the password question is open
    platform::Prompter* prompter_ = nullptr;
    std::unique_ptr<platform::Prompter> ownPrompter_;
    GridSelection selection_; // clicks, keys and the keyboard's cursor
    GridTipDriver* tipDriver_ = nullptr;
    std::string selectWhenListed_; // the file to select once listed
    platform::TimingTrace* trace_ = &platform::TimingTrace::program();
    struct TraceMarks {
        bool listed = false;
        bool gridPainted = false;
        bool screenPainted = false;
        bool allMade = false;
    } traced_; // the marks written for the folder shown

    // Pictures read again for cells that had let theirs go: what the rereader reads arrives in
    // the inbox on its thread and is taken on this one. A generation ends when the cells are
    // made anew (another folder, a refill, the other mode).
    struct RereadInbox {
        std::mutex mutex;
        std::vector<std::pair<std::uint64_t, ThumbResult>> results;
    };
    std::shared_ptr<RereadInbox> rereads_ = std::make_shared<RereadInbox>();
    std::unique_ptr<ThumbRereader> rereader_;
    std::uint64_t rereadGeneration_ = 0;
    std::vector<ThumbRereader::Request> rereadWanted_; // the last wish sent
    ThumbLoadOptions rereadLoad_;                      // the cache and scale of the last run
    std::size_t pictureBudget_ = kPictureBudgetBytes;

    // Drags
    bool leftDown_ = false;       // a left press of the grid, until its release
    QPoint pressPoint_;           // where it was pressed (viewport)
    bool clickOnRelease_ = false; // a press on a selected item: the click counts on release
    bool reorderPending_ = false; // the press may start a reorder drag once the mouse moves
    bool reordering_ = false;     // the item is being dragged to another place
    std::size_t dragged_ = 0;     // its index
    QPoint reorderPoint_;         // the last mouse point of the reorder drag (viewport)
    std::optional<Rect> marker_;  // the insertion marker (document coordinates)
    QTimer autoScrollTimer_;      // scrolls on while the mouse stays above or below the grid
    bool dragOutTried_ = false;   // a drag out started (or was refused) for this press
};

} // namespace quillet
