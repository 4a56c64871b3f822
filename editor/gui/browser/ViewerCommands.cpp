/*
 * Registers the browser-mode View and Compare commands with the main window. Each command builds
 * its setup from the grid's focus item or selection, runs the window modally (or hands the setup
 * to the test hook in ViewerWindows), and passes the window's changes to applyViewerResult, which
 * brings the grid's cells in line with the files. Removals are collected across all changes, and
 * the folder is refreshed once at the end.
 */
#include "editor/gui/browser/ViewerCommands.h"

#include "editor/gui/browser/CompareWindow.h"
#include "editor/gui/browser/ImageViewer.h"
#include "editor/gui/frame/CMainFrame.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/views/CThumbList.h"
#include "editor/views/ThumbContent.h"
#include "platform/system/TimingTrace.h"

#include <QApplication>

namespace quillet {
namespace {

// The cell of the path gets the file's thumbnail anew (under its new path when renamed).
void reloadItem(CThumbList& list, const std::string& gridPath, const std::string& newPath) {
    // Only the first cell with the old path is updated; a path not in the list changes nothing.
    for (std::size_t i = 0; i < list.count(); ++i) {
        CThumbItem* item = list.item(i);
        if (item->path != gridPath) continue;
        item->path = newPath;
        // The thumbnail is loaded here, at the list's cell size and with the list's password,
        // before the cell is updated.
        list.apply(
            ThumbResult{i, newPath, loadThumbContent(newPath, list.cellSize(), list.password())});
        return;
    }
}

ViewerResult runViewer(CMainFrame& frame, const ViewerWindows& windows, ViewerSetup setup) {
    if (windows.runViewer) return windows.runViewer(setup);
    // The wait cursor covers prepareShown, which loads the picture, and is restored before exec so
    // it does not stay up during the modal run.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CImageViewer viewer(std::move(setup), &frame);
    const bool ready = viewer.prepareShown();
    QApplication::restoreOverrideCursor();
    // When preparing fails, the window is not run, but its changes are still returned and applied.
    if (ready) viewer.exec();
    return viewer.changes();
}

ViewerResult runCompare(CMainFrame& frame, const ViewerWindows& windows, CompareSetup setup) {
    if (windows.runCompare) return windows.runCompare(setup);
    CCompareWindow compare(std::move(setup), &frame);
    if (compare.prepare()) compare.exec();
    return compare.changes();
}

void viewFocusItem(CMainFrame& frame, const ViewerWindows& windows) {
    CQuilletView& view = frame.view();
    const std::optional<std::size_t> focus = view.focusItem();
    CThumbList& list = view.list();
    const CThumbItem* item = focus ? list.item(*focus) : nullptr;
    // Nothing happens when there is no focus item, or when its name is not that of an image.
    if (!item || thumbKindFromName(item->path) != ThumbKind::Image) return;
    platform::TimingTrace::program().mark("viewer-asked");
    ViewerSetup setup;
    setup.path = item->path;
    setup.optionText = viewerOptionText(item->path, item->content.label);
    setup.password = list.password();
    // The focus index is used as the current position in list.paths().
    setup.sequence = {list.paths(), *focus};
    setup.files = windows.files;
    setup.prompter = windows.prompter;
    applyViewerResult(view, runViewer(frame, windows, std::move(setup)));
}

void compareSelection(CMainFrame& frame, const ViewerWindows& windows) {
    CQuilletView& view = frame.view();
    const std::vector<std::string> selected = view.selectedPaths();
    // Any selection other than exactly two items does nothing.
    if (selected.size() != 2) return;
    CompareSetup setup;
    setup.paths = {selected[0], selected[1]};
    setup.password = view.list().password();
    setup.files = windows.files;
    setup.prompter = windows.prompter;
    applyViewerResult(view, runCompare(frame, windows, std::move(setup)));
}

} // namespace

void applyViewerResult(CQuilletView& view, const ViewerResult& result) {
    CThumbList& list = view.list();
    bool removed = false;
    for (const ViewerResult::FileChange& change : result.files()) {
        // An empty new path means the file left the folder (moved or deleted).
        if (change.newPath.empty()) {
            // The call comes before "|| removed" so that every removal runs even after one has
            // already succeeded.
            removed = list.removeByPath(change.gridPath) || removed;
        } else if (change.contentChanged || change.newPath != change.gridPath) {
            reloadItem(list, change.gridPath, change.newPath);
        }
    }
    // A file that left the folder: the folder is read again (a refresh run).
    if (removed) view.refresh();
}

void registerViewerCommands(CMainFrame& frame, ViewerWindows windows) {
    // The handlers capture the frame by reference, so the frame must outlive them; each handler
    // keeps its own copy of windows.
    frame.commands().handle(
        CommandId::ViewImage, [&frame, windows] { viewFocusItem(frame, windows); },
        CommandModes::BrowserMode);
    frame.commands().handle(
        CommandId::CompareImages, [&frame, windows] { compareSelection(frame, windows); },
        CommandModes::BrowserMode);
}

} // namespace quillet
