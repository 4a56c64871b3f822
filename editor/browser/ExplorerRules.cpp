/*
 * Holds the explorer bar's two context menus as static tables handed out as spans, the filter for
 * what each view lists, and the tracker that decides which tree selection changes are reported.
 */
#include "editor/browser/ExplorerRules.h"

#include <array>

namespace quillet {

namespace {

using enum CommandId;

// The third field puts a separator before the item; the spans returned below point into these
// static tables.
constexpr std::array kFolderTreeMenu{
    ExplorerMenuItem{OpenFolderInExternalWindow, kTreeMenuOpenInExternalWindow},
    ExplorerMenuItem{OpenNewFolder, kTreeMenuOpenInMainWindow},
    ExplorerMenuItem{CreateAndOpenInExternalWindow, kTreeMenuCreateAndOpenInExternalWindow, true},
    ExplorerMenuItem{CreateAndOpenSubfolder, kTreeMenuCreateAndOpenInMainWindow},
    ExplorerMenuItem{CreateSubfolder, kTreeMenuCreateSubfolder, true},
    ExplorerMenuItem{PresentClickedFolder, kExplorerMenuStartAsPresentation, true},
    ExplorerMenuItem{RefreshFolderTree, kExplorerMenuUpdate, true},
};

// The file list's presentation starts the folder the main window shows.
constexpr std::array kFileListMenu{
    ExplorerMenuItem{StartAsPresentation, kExplorerMenuStartAsPresentation},
    ExplorerMenuItem{RefreshFileList, kExplorerMenuUpdate, true},
};

} // namespace

std::span<const ExplorerMenuItem> folderTreeMenu() {
    return kFolderTreeMenu;
}
std::span<const ExplorerMenuItem> fileListMenu() {
    return kFileListMenu;
}

bool explorerLists(const ExplorerListing& listing, std::string_view name, bool isFolder) {
    if (name.empty() || name.front() == '.') return false; // hidden, "." and ".."
    return isFolder || listing.files;
}

bool ExplorerSelection::selectionChanged(std::string path) {
    // The path is stored even when it is not reported, so choosing the folder that a program
    // change just selected reports nothing.
    const bool report = programChanges_ == 0 && !menuActive_ && path != lastPath_;
    lastPath_ = std::move(path);
    return report;
}

} // namespace quillet
