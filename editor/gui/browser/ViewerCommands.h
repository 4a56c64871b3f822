// The image commands that open the viewer and the compare window, registered with the main
// window for browser mode: "View Image..." (114; also a double click on a cell and Enter) on
// the focus item, with the grid's images in display order to step through, and "Compare
// Image..." (132) on the two selected items in display order. When a window closes, the grid
// follows what it did to the files: a file that left the folder loses its cell and the folder
// is refreshed, a renamed file's cell takes the new path, and a changed file's thumbnail is
// made again.
#pragma once

#include "editor/browser/ViewerRules.h"
#include "editor/gui/browser/ViewerFileCommands.h"

#include <functional>
#include <optional>

namespace platform {
class Prompter;
}

namespace quillet {

class CMainFrame;
class CQuilletView;
struct CompareSetup;
struct ViewerSetup;

struct ViewerWindows {
    // The file commands of the windows' context menu (empty ones are shown disabled).
    ViewerFileCommands files;
    // Messages and questions of the windows (message boxes when null).
    platform::Prompter* prompter = nullptr;
    // Runs a window instead of showing it modally (tests); returns what it did.
    std::function<ViewerResult(const ViewerSetup&)> runViewer;
    std::function<ViewerResult(const CompareSetup&)> runCompare;
};

void registerViewerCommands(CMainFrame& frame, ViewerWindows windows = {});

// The grid follows the files' changes (the list's notices repaint the cells).
void applyViewerResult(CQuilletView& view, const ViewerResult& result);

} // namespace quillet
