// The grid's context menus (browser and show mode, English and German) and the rules that
// disable their commands, as data the window turns into a menu.
#pragma once

#include "editor/res/Strings.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quillet {

// Command ids of the grid's menus (the ids of the program's resources).
enum class GridCommand : int {
    None = 0,
    CopyImages = 112,
    MoveImages = 113,
    ViewImage = 114,
    ImageInformation = 115,
    RenameImage = 116,
    EditImage = 126,
    UpdateImage = 129,
    StartAsPresentation = 130,
    RemoveOrDelete = 131,
    CompareImages = 132,
    PrefixImages = 133,
    UpdateFolder = 136,
    SelectAll = 137,
    ImageProperties = 144,
    OpenNewFolder = 146,
    CreateAndOpenSubfolder = 148,
    AddSubShow = 153,
    AddClips = 154,
    ShowChanged = 155,
    AddImages = 156,
    Password = 158,
    OpenSubShow = 164,
    ShowSettings = 32839,
    SortImages = 32856,
};

struct GridMenuEntry {
    GridCommand command = GridCommand::None; // None: a separator
    std::string text;
    bool enabled = true;
    bool separator() const { return command == GridCommand::None; }
};

struct GridMenuContext {
    char language = 'E';       // the build language: 'E' or 'G'
    bool showMode = false;     // show mode's menu, else browser mode's
    bool folderWindow = false; // a process in folder window mode (not the main instance)
    std::size_t selectedCount = 0;
};

// Whether a command of the grid's menus (and of the Image menu) is enabled with k selected items:
// Remove/Delete, Copy, Move and Prefix need at least one, the single-item commands exactly one,
// Compare exactly two; Image properties is never offered in a folder window.
bool gridCommandEnabled(GridCommand command, std::size_t selectedCount, bool folderWindow);

// The context menu for the mode and language, with its enabled states.
std::vector<GridMenuEntry> gridContextMenu(const GridMenuContext& context);

} // namespace quillet
