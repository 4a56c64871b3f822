// The editor's command table: every command of Quillet's windows with its place in the menus,
// its texts, its status-bar prompt, its key and the rule that enables it. The menu bar, the
// toolbar, the grid's and the explorer's context menus are all made from this one table, so a
// command's text and its enabling are said once. No window is needed here: the rules are plain
// functions of the program's state, and a command is enabled only where an area has registered
// the work behind it (CommandRegistry.h).
#pragma once

#include "editor/res/CommandIds.h"
#include "editor/res/Strings.h"
#include "editor/views/GridMenus.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

enum class MenuPlace {
    None,
    File,
    ImageFolder,
    Image,
    SlideShow,
    Scrambler,
    ProgramSettings,
    Help
};

enum class EnableRule {
    Always,
    ShowHasName,     // the show has a file name
    BrowserModeOnly, // not in show mode
    ShowModeOnly,
    NotBusy,         // no thumbnail production running
    WhileBusy,       // only while a production runs (stopping it)
    ExternalWindows, // at least one external folder window is open
    OneSelected,
    SomeSelected,
    TwoSelected,
};

struct CommandInfo {
    CommandId id;
    MenuPlace menu;
    bool separatorBefore;      // in its menu
    StringId menuText;         // kNoText for commands that are not in a menu
    StringId prompt;           // "status-bar prompt\ntool tip"
    std::string_view shortcut; // portable key text ("Ctrl+N", "F5"); empty when none
    std::string_view iconName; // freedesktop icon name of its toolbar button; empty when none
    EnableRule rule;
    bool inFolderWindow; // also usable in a folder window (its keys and its grid's menu)
};

// What the enable rules look at.
struct CommandState {
    bool showMode = false;
    bool busy = false;
    int selectionCount = 0;
    int externalWindows = 0;
    bool folderWindowMode = false;
    bool showHasName = true;
    bool helpAssistantAutoStart = true;
    // The commands whose work an area has registered for the present mode.
    std::vector<CommandId> handled;
};

inline constexpr StringId kNoText = static_cast<StringId>(0);

std::span<const CommandInfo> commandTable();
const CommandInfo& commandInfo(CommandId id);

bool isEnabled(CommandId id, const CommandState& state);
bool isEnabled(const CommandInfo& command, const CommandState& state);

// The grid's context menu as the window shows it: the menu of the mode and language, each item
// enabled by its command's rule.
std::vector<GridMenuEntry> gridMenuFor(const GridMenuContext& context, const CommandState& state);

// The menu label in the build language, with its "&" marks, without the key text after a tab
// (the key is shown from the shortcut); the mode and help assistant items follow the state.
std::string menuLabel(CommandId id, const CommandState& state);
// The status-bar prompt (before the line break) and the tool tip (after it, else the prompt).
std::string statusText(CommandId id);
std::string toolTipText(CommandId id);

// The top-level menus in their order, with their titles.
struct MenuInfo {
    MenuPlace place;
    StringId title;
};
std::span<const MenuInfo> menuBar();
// The toolbar's buttons in order; CommandId{0} is a separator.
std::span<const CommandId> toolbarLayout();
inline constexpr CommandId kSeparator = CommandId::None;

// A folder window's size (it keeps its top-left corner): a whole number of thumbnail columns
// of size `cell` plus 30 pixels, leaving 430 pixels of the screen's width, and the screen's
// height less 280.
struct WindowSize {
    int width;
    int height;
};
WindowSize folderWindowSize(int screenWidth, int screenHeight, int cell);

} // namespace quillet
