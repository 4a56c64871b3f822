// The explorer bar's rules, apart from its widgets: what the folder tree and the file list show,
// which commands its context menus hold, and when a change of the tree's selection counts as the
// user's choice of a folder.
#pragma once

#include "editor/res/CommandIds.h"
#include "editor/res/Strings.h"

#include <span>
#include <string>
#include <string_view>

namespace quillet {

// An item of the two context menus: its command and the text it has there.
struct ExplorerMenuItem {
    CommandId command;
    StringId text;
    bool separatorBefore = false;
};

// The folder tree's menu and the file list's menu, in their order. Their items enable by the
// rules of the command table.
std::span<const ExplorerMenuItem> folderTreeMenu();
std::span<const ExplorerMenuItem> fileListMenu();

// What a view of the bar lists: folders always, files in the file list only, hidden entries
// (names beginning with a dot) and the "." and ".." entries never.
struct ExplorerListing {
    bool files = false;
};
inline constexpr ExplorerListing kFolderTreeListing{false};
inline constexpr ExplorerListing kFileListListing{true};

bool explorerLists(const ExplorerListing& listing, std::string_view name, bool isFolder);

// The tree's selection. A change is the user's choice of a folder when it leads to another
// folder than the last one, no context menu is open and the program is not selecting a folder
// itself; every change is remembered either way.
class ExplorerSelection {
public:
    // While the program selects a folder, selection changes are remembered and never reported.
    void beginProgramChange() { ++programChanges_; }
    void endProgramChange() {
        if (programChanges_ > 0) --programChanges_;
    }

    // While the context menu is open, the tree shows the clicked folder as selected.
    void setMenuActive(bool active) { menuActive_ = active; }
    bool menuActive() const { return menuActive_; }

    // The tree's selection is now this path; true when it is to be reported as the user's
    // choice.
    bool selectionChanged(std::string path);

    const std::string& lastPath() const { return lastPath_; }

private:
    std::string lastPath_;
    int programChanges_ = 0;
    bool menuActive_ = false;
};

} // namespace quillet
