// The editor's command table: every command of the main window with its place in the menus,
// its texts, its status-bar prompt, its key and the rule that enables it. The menu bar, the
// toolbar and the context menus are all made from this one table, so a command's text and its
// enabling are said once. No window is needed here: the rules are plain functions of the
// program's state.
#pragma once

#include "editor/res/Strings.h"
#include "editor/views/GridMenus.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// The ids the menus, the toolbar and the keys of the main window carry.
enum class CommandId : int {
    // File
    NewShow = 32832,
    OpenShow = 32833,
    SaveShow = 32834,
    SaveShowAs = 32835,
    Exit = 57665,
    // Image folder
    OpenFolderInMainWindow = 147,
    OpenFolderInExternalWindow = 135,
    UpdateMainWindow = 136,
    MinimizeExternalWindows = 32825,
    ArrangeExternalWindows = 32824,
    CloseExternalWindows = 32826,
    StartAsPresentation = 130,
    // Image
    ViewImage = 114,
    EditImage = 126,
    RenameImage = 116,
    UpdateImage = 129,
    ImageInformation = 115,
    CopyImage = 112,
    MoveImage = 113,
    DeleteImage = 131,
    CompareImages = 132,
    PrefixImages = 133,
    SelectAllImages = 137,
    // Slide show
    ToggleMode = 32836,
    ShowSettings = 32839,
    CreateWebShow = 32847,
    // Image scrambler
    ScrambleFolder = 32837,
    DescrambleFolder = 32838,
    // Program settings
    ThumbnailSettings = 32773,
    GraphicEditor = 32774,
    RecycleBin = 32827,
    UserSettings = 32848,
    // Help
    Tutorial = 32840,
    StepByStepTutorial = 32855,
    HelpAssistantAutoStart = 32851,
    TipOfTheDay = 170,
    Support = 32857,
    About = 57664,
    // Toolbar and keys only
    Present = 32845,
    OpenFileManager = 32846,
    ToggleHelpAssistant = 32852,
    StopProduction = 32781,
};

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

// Who carries out a command.
enum class CommandSource {
    Frame,   // the main window and the document do it
    Service, // a window of another area, handed to the main window (see FrameServices)
    Later,   // its work comes with a later change: present and disabled until then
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
    CommandSource source;
    bool inFolderWindow; // also usable in a folder window (which has no menus)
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
    // The service commands whose window was handed to the main window.
    std::vector<CommandId> servicesWired;
};

inline constexpr StringId kNoText = static_cast<StringId>(0);

std::span<const CommandInfo> commandTable();
const CommandInfo& commandInfo(CommandId id);

bool isEnabled(CommandId id, const CommandState& state);
bool isEnabled(const CommandInfo& command, const CommandState& state);

// Whether the work of a command of the grid's context menu is there: a command that is also a
// row of this table follows that row (later: never; a service: once handed over); Remove in show
// mode and the grid's own commands are always there.
bool gridCommandAvailable(GridCommand command, const CommandState& state);
// The grid's context menu as the window shows it: the menu of the mode and language with its
// rules, and the commands whose work is not there disabled.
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
inline constexpr CommandId kSeparator = static_cast<CommandId>(0);

// A folder window's size (it keeps its top-left corner): a whole number of thumbnail columns
// of size `cell` plus 30 pixels, leaving 430 pixels of the screen's width, and the screen's
// height less 280.
struct WindowSize {
    int width;
    int height;
};
WindowSize folderWindowSize(int screenWidth, int screenHeight, int cell);

} // namespace quillet
