#include "editor/browser/ExplorerRules.h"

#include <array>

namespace quillet {

namespace {

using enum ExplorerCommand;

constexpr std::array kFolderTreeMenu{
    ExplorerMenuItem{OpenInExternalWindow, kTreeMenuOpenInExternalWindow},
    ExplorerMenuItem{OpenInMainWindow, kTreeMenuOpenInMainWindow},
    ExplorerMenuItem{CreateAndOpenInExternalWindow, kTreeMenuCreateAndOpenInExternalWindow, true},
    ExplorerMenuItem{CreateAndOpenInMainWindow, kTreeMenuCreateAndOpenInMainWindow},
    ExplorerMenuItem{CreateSubfolder, kTreeMenuCreateSubfolder, true},
    ExplorerMenuItem{StartAsPresentation, kExplorerMenuStartAsPresentation, true},
    ExplorerMenuItem{Update, kExplorerMenuUpdate, true},
};

constexpr std::array kFileListMenu{
    ExplorerMenuItem{StartAsPresentation, kExplorerMenuStartAsPresentation},
    ExplorerMenuItem{Update, kExplorerMenuUpdate, true},
};

} // namespace

std::span<const ExplorerMenuItem> folderTreeMenu() {
    return kFolderTreeMenu;
}
std::span<const ExplorerMenuItem> fileListMenu() {
    return kFileListMenu;
}

bool explorerCommandEnabled(ExplorerCommand command, const ExplorerAvailability& availability) {
    switch (command) {
    case OpenInExternalWindow:
    case CreateAndOpenInExternalWindow:
        return availability.externalWindows;
    // The main window shows no folder of the tree while it shows a show.
    case OpenInMainWindow:
        return !availability.showMode;
    case CreateAndOpenInMainWindow:
        return !availability.showMode && availability.createFolder;
    case CreateSubfolder:
        return availability.createFolder;
    case StartAsPresentation:
        return !availability.showMode && availability.presentation;
    case Update:
        return true;
    }
    return false;
}

bool explorerLists(const ExplorerListing& listing, std::string_view name, bool isFolder) {
    if (name.empty() || name.front() == '.') return false; // hidden, "." and ".."
    return isFolder || listing.files;
}

bool ExplorerSelection::selectionChanged(std::string path) {
    const bool report = programChanges_ == 0 && !menuActive_ && path != lastPath_;
    lastPath_ = std::move(path);
    return report;
}

} // namespace quillet
