// The grid's context menus (browser and show mode, English and German) as data the window turns
// into a menu. Their items enable by the rules of the command table.
#pragma once

#include "editor/res/CommandIds.h"
#include "editor/res/Strings.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quillet {

struct GridMenuEntry {
    CommandId command = CommandId::None; // None: a separator
    std::string text;
    bool enabled = true;
    bool separator() const { return command == CommandId::None; }
};

struct GridMenuContext {
    char language = 'E';       // the build language: 'E' or 'G'
    bool showMode = false;     // show mode's menu, else browser mode's
    bool folderWindow = false; // a process in folder window mode (not the main instance)
};

// The context menu for the mode and language, every item enabled.
std::vector<GridMenuEntry> gridContextMenu(const GridMenuContext& context);

} // namespace quillet
