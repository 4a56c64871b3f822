/*
 * Holds the editor's command data as compile-time tables and answers questions about it: a
 * command's row, whether it is enabled in a given state, and the texts shown in menus, the status
 * bar and tool tips. Lookups go through commandInfo, a linear search of kCommands by id that
 * throws for an id without a row, so every function taking a CommandId needs that row to exist.
 * isEnabled combines three checks and uses ruleHolds for the per-rule test; gridMenuFor applies it
 * to the grid's context menu. The menu bar and toolbar layouts are returned as spans over
 * namespace-scope arrays, which live for the whole program.
 */
#include "editor/doc/CommandTable.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace quillet {
namespace {

using enum CommandId;
using enum EnableRule;
// Short aliases keep the columns of kCommands aligned; kNoMenu rows belong to no top-level menu,
// since kMenuBar has no MenuPlace::None entry.
constexpr MenuPlace kFile = MenuPlace::File;
constexpr MenuPlace kFolder = MenuPlace::ImageFolder;
constexpr MenuPlace kImage = MenuPlace::Image;
constexpr MenuPlace kShow = MenuPlace::SlideShow;
constexpr MenuPlace kScrambler = MenuPlace::Scrambler;
constexpr MenuPlace kSettings = MenuPlace::ProgramSettings;
constexpr MenuPlace kHelp = MenuPlace::Help;
constexpr MenuPlace kNoMenu = MenuPlace::None;

// In menu order, then the commands of the context menus. A command whose work no area has
// registered (in this build or this mode) is shown disabled.
constexpr std::array kCommands = {
    // clang-format off
    //           id                              menu         sep     menu text                         prompt                                   key        icon                     rule              folder window
    CommandInfo{NewShow,                        kFile,       false,  kMenuNewShow,                     kPromptNewShow,                          "Ctrl+N",  "document-new",          Always,           false},
    CommandInfo{OpenShow,                       kFile,       false,  kMenuOpenShow,                    kPromptOpenShow,                         "Ctrl+O",  "document-open",         Always,           false},
    CommandInfo{SaveShow,                       kFile,       false,  kMenuSaveShow,                    kPromptSaveShow,                         "Ctrl+S",  "document-save",         ShowHasName,      false},
    CommandInfo{SaveShowAs,                     kFile,       false,  kMenuSaveShowAs,                  kPromptSaveShowAs,                       "",        "document-save-as",      ShowHasName,      false},
    CommandInfo{Exit,                           kFile,       true,   kMenuExit,                        kPromptExit,                             "",        "application-exit",      Always,           true},
    CommandInfo{OpenFolderInMainWindow,         kFolder,     false,  kMenuOpenFolderInMainWindow,      kPromptOpenFolderInMainWindow,           "F2",      "folder-open",           BrowserModeOnly,  false},
    CommandInfo{OpenFolderInExternalWindow,     kFolder,     false,  kMenuOpenFolderInExternalWindow,  kPromptOpenFolderInExternalWindow,       "F3",      "window-new",            Always,           false},
    CommandInfo{UpdateMainWindow,               kFolder,     false,  kMenuUpdateMainWindow,            kPromptUpdateMainWindow,                 "F5",      "view-refresh",          Always,           true},
    CommandInfo{MinimizeExternalWindows,        kFolder,     true,   kMenuMinimizeExternalWindows,     kPromptMinimizeExternalWindows,          "",        "",                      ExternalWindows,  false},
    CommandInfo{ArrangeExternalWindows,         kFolder,     false,  kMenuArrangeExternalWindows,      kPromptArrangeExternalWindows,           "",        "",                      ExternalWindows,  false},
    CommandInfo{CloseExternalWindows,           kFolder,     false,  kMenuCloseExternalWindows,        kPromptCloseExternalWindows,             "",        "",                      ExternalWindows,  false},
    CommandInfo{StartAsPresentation,            kFolder,     true,   kMenuStartAsPresentation,         kPromptStartFolderPresentation,          "",        "",                      Always,           true},
    CommandInfo{ViewImage,                      kImage,      false,  kMenuViewImage,                   kPromptViewImage,                        "",        "",                      OneSelected,      true},
    CommandInfo{EditImage,                      kImage,      false,  kMenuEditImage,                   kPromptEditImage,                        "",        "",                      OneSelected,      true},
    CommandInfo{RenameImage,                    kImage,      false,  kMenuRenameImage,                 kPromptRenameImage,                      "",        "",                      OneSelected,      true},
    CommandInfo{UpdateImage,                    kImage,      false,  kMenuUpdateImage,                 kPromptUpdateImage,                      "",        "",                      OneSelected,      true},
    CommandInfo{ImageInformation,               kImage,      false,  kMenuImageInformation,            kPromptImageInformation,                 "",        "",                      OneSelected,      true},
    CommandInfo{CopyImage,                      kImage,      true,   kMenuCopyImage,                   kPromptCopyImage,                        "",        "",                      SomeSelected,     true},
    CommandInfo{MoveImage,                      kImage,      false,  kMenuMoveImage,                   kPromptMoveImage,                        "",        "",                      SomeSelected,     true},
    CommandInfo{DeleteImage,                    kImage,      false,  kMenuDeleteImage,                 kPromptDeleteImage,                      "",        "",                      SomeSelected,     true},
    CommandInfo{CompareImages,                  kImage,      false,  kMenuCompareImages,               kPromptCompareImages,                    "",        "",                      TwoSelected,      true},
    CommandInfo{PrefixImages,                   kImage,      false,  kMenuPrefixImages,                kPromptPrefixImages,                     "",        "",                      SomeSelected,     true},
    CommandInfo{SelectAllImages,                kImage,      true,   kMenuSelectAllImages,             kPromptSelectAllImages,                  "",        "",                      Always,           true},
    CommandInfo{ToggleMode,                     kShow,       false,  kMenuSwitchToShowMode,            kPromptToggleMode,                       "",        "view-list-icons",       Always,           false},
    CommandInfo{ShowSettings,                   kShow,       false,  kMenuShowSettings,                kPromptShowSettings,                     "",        "document-properties",   ShowModeOnly,     false},
    CommandInfo{CreateWebShow,                  kShow,       false,  kMenuCreateWebShow,               kPromptCreateWebShow,                    "",        "",                      ShowModeOnly,     false},
    CommandInfo{ExportVideo,                    kShow,       false,  kMenuExportVideo,                 kPromptExportVideo,                      "",        "",                      ShowModeOnly,     false},
    CommandInfo{ScrambleFolder,                 kScrambler,  false,  kMenuScrambleFolder,              kPromptScramble,                         "",        "",                      Always,           false},
    CommandInfo{DescrambleFolder,               kScrambler,  false,  kMenuDescrambleFolder,            kPromptDescramble,                       "",        "",                      Always,           false},
    CommandInfo{ThumbnailSettings,              kSettings,   false,  kMenuThumbnailSettings,           kPromptThumbnailSettings,                "",        "",                      NotBusy,          false},
    CommandInfo{GraphicEditor,                  kSettings,   false,  kMenuGraphicEditor,               kPromptGraphicEditor,                    "",        "",                      Always,           false},
    CommandInfo{RecycleBin,                     kSettings,   false,  kMenuRecycleBin,                  kPromptRecycleBin,                       "",        "",                      Always,           false},
    CommandInfo{UserSettings,                   kSettings,   false,  kMenuUserSettings,                kPromptUserSettings,                     "",        "",                      Always,           false},
    CommandInfo{Tutorial,                       kHelp,       false,  kMenuTutorial,                    kPromptTutorial,                         "F1",      "help-contents",         Always,           false},
    CommandInfo{StepByStepTutorial,             kHelp,       false,  kMenuStepByStepTutorial,          kPromptStepByStepTutorial,               "",        "",                      Always,           false},
    CommandInfo{HelpAssistantAutoStart,         kHelp,       false,  kMenuShowHelpAssistant,           kPromptHelpAssistantAutoStart,           "",        "",                      Always,           false},
    CommandInfo{TipOfTheDay,                    kHelp,       false,  kMenuTipOfTheDay,                 kPromptTipOfTheDay,                      "",        "",                      Always,           false},
    CommandInfo{Support,                        kHelp,       false,  kMenuSupport,                     kPromptSupport,                          "",        "",                      Always,           false},
    CommandInfo{About,                          kHelp,       true,   kMenuAbout,                       kPromptAbout,                            "",        "help-about",            Always,           false},
    CommandInfo{Present,                        kNoMenu,     false,  kNoText,                          kPromptViewAsPresentation,               "",        "media-playback-start",  Always,           false},
    CommandInfo{OpenFileManager,                kNoMenu,     false,  kNoText,                          kPromptStartFileManager,                 "",        "system-file-manager",   Always,           false},
    CommandInfo{ToggleHelpAssistant,            kNoMenu,     false,  kNoText,                          kPromptToggleHelpAssistant,              "",        "help-browser",          Always,           false},
    CommandInfo{StopProduction,                 kNoMenu,     false,  kNoText,                          kPromptStopProduction,                   "Esc",     "process-stop",          WhileBusy,        true},
    // The context menus' own commands
    CommandInfo{ImageProperties,                kNoMenu,     false,  kNoText,                          kGridMenuImageProperties,                "",        "",                      OneSelected,      false},
    CommandInfo{OpenNewFolder,                  kNoMenu,     false,  kNoText,                          kGridMenuOpenNewFolder,                  "",        "",                      BrowserModeOnly,  false},
    CommandInfo{CreateAndOpenSubfolder,         kNoMenu,     false,  kNoText,                          kGridMenuCreateAndOpenSubfolder,         "",        "",                      BrowserModeOnly,  false},
    CommandInfo{AddImages,                      kNoMenu,     false,  kNoText,                          kGridMenuAddImages,                      "",        "",                      ShowModeOnly,     false},
    CommandInfo{AddClips,                       kNoMenu,     false,  kNoText,                          kGridMenuAddClips,                       "",        "",                      ShowModeOnly,     false},
    CommandInfo{AddSubShow,                     kNoMenu,     false,  kNoText,                          kGridMenuAddSubShow,                     "",        "",                      ShowModeOnly,     false},
    CommandInfo{SortImages,                     kNoMenu,     false,  kNoText,                          kGridMenuSortImages,                     "",        "",                      ShowModeOnly,     false},
    CommandInfo{ImagePassword,                  kNoMenu,     false,  kNoText,                          kGridMenuPassword,                       "",        "",                      Always,           true},
    CommandInfo{CreateAndOpenInExternalWindow,  kNoMenu,     false,  kNoText,                          kTreeMenuCreateAndOpenInExternalWindow,  "",        "",                      Always,           false},
    CommandInfo{CreateSubfolder,                kNoMenu,     false,  kNoText,                          kTreeMenuCreateSubfolder,                "",        "",                      Always,           false},
    CommandInfo{PresentClickedFolder,           kNoMenu,     false,  kNoText,                          kExplorerMenuStartAsPresentation,        "",        "",                      BrowserModeOnly,  false},
    CommandInfo{RefreshFolderTree,              kNoMenu,     false,  kNoText,                          kExplorerMenuUpdate,                     "",        "",                      Always,           false},
    CommandInfo{RefreshFileList,                kNoMenu,     false,  kNoText,                          kExplorerMenuUpdate,                     "",        "",                      Always,           false},
    // clang-format on
};

// Top-level menus in display order, each paired with its title string; a command appears under the
// menu whose place matches its menu column.
constexpr std::array kMenuBar = {
    MenuInfo{MenuPlace::File, kMenuFile},
    MenuInfo{MenuPlace::ImageFolder, kMenuImageFolder},
    MenuInfo{MenuPlace::Image, kMenuImage},
    MenuInfo{MenuPlace::SlideShow, kMenuSlideShow},
    MenuInfo{MenuPlace::Scrambler, kMenuImageScrambler},
    MenuInfo{MenuPlace::ProgramSettings, kMenuProgramSettings},
    MenuInfo{MenuPlace::Help, kMenuHelp},
};

// Toolbar buttons from left to right, with kSeparator entries between groups. Every non-separator
// id here has a row in kCommands, so commandInfo finds each of them without throwing.
constexpr std::array kToolbar = {
    NewShow,
    OpenShow,
    SaveShow,
    kSeparator,
    UpdateMainWindow,
    kSeparator,
    ToggleMode,
    ShowSettings,
    kSeparator,
    Present,
    OpenFileManager,
    kSeparator,
    ToggleHelpAssistant,
    About,
};

// Maps each of the ten rules to one field of the state. The selection rules differ only in the
// count they accept: with selectionCount 2, SomeSelected and TwoSelected hold, while OneSelected
// does not.
bool ruleHolds(EnableRule rule, const CommandState& state) {
    switch (rule) {
    case Always:
        return true;
    case ShowHasName:
        return state.showHasName;
    case BrowserModeOnly:
        // BrowserModeOnly is the negation of showMode, so every state satisfies exactly one of
        // BrowserModeOnly and ShowModeOnly.
        return !state.showMode;
    case ShowModeOnly:
        return state.showMode;
    case NotBusy:
        return !state.busy;
    case WhileBusy:
        return state.busy;
    case ExternalWindows:
        // Any positive count of external windows enables the window-management commands.
        return state.externalWindows > 0;
    case OneSelected:
        return state.selectionCount == 1;
    case SomeSelected:
        return state.selectionCount >= 1;
    case TwoSelected:
        return state.selectionCount == 2;
    }
    // Reached only for a value outside the listed enumerators, such as one made by a cast; such a
    // rule disables the command.
    return false;
}

// The text up to a tab (the key text of the resource), which the menu shows from the key.
std::string withoutKeyText(std::string_view label) {
    // find returns npos when there is no tab, and substr(0, npos) keeps the whole label; for
    // example "&Open\tCtrl+O" gives "&Open".
    return std::string(label.substr(0, label.find('\t')));
}

} // namespace

// A view of the whole table in menu order, then the context-menu rows. The array has static
// storage, so the span stays valid.
std::span<const CommandInfo> commandTable() {
    return kCommands;
}

// Linear search using the id member as the projection; the first matching row wins. An id with no
// row, such as kSeparator (CommandId::None), throws std::out_of_range, and so does every function
// here that looks that id up.
const CommandInfo& commandInfo(CommandId id) {
    const auto found = std::ranges::find(kCommands, id, &CommandInfo::id);
    if (found == kCommands.end()) throw std::out_of_range("unknown command id");
    return *found;
}

// All three checks must pass. In folder-window mode only rows marked inFolderWindow remain usable.
// Next, the id must be in state.handled, so a command with no registered work is disabled whatever
// its rule. Only then is the rule tested. For example, when handled, DeleteImage with
// selectionCount 3 is enabled, but CompareImages in the same state is not, because TwoSelected
// needs exactly 2.
bool isEnabled(const CommandInfo& command, const CommandState& state) {
    if (state.folderWindowMode && !command.inFolderWindow) return false;
    if (std::ranges::find(state.handled, command.id) == state.handled.end()) return false;
    return ruleHolds(command.rule, state);
}

// Convenience overload; it throws std::out_of_range through commandInfo for an id without a row.
bool isEnabled(CommandId id, const CommandState& state) {
    return isEnabled(commandInfo(id), state);
}

// Starts from the menu that gridContextMenu builds for the context and only fills in enabled,
// leaving order, texts and separators as they are. Separators are skipped because they carry no
// command to look up; any other entry whose command has no row makes this throw.
std::vector<GridMenuEntry> gridMenuFor(const GridMenuContext& context, const CommandState& state) {
    std::vector<GridMenuEntry> menu = gridContextMenu(context);
    for (GridMenuEntry& entry : menu)
        if (!entry.separator()) entry.enabled = isEnabled(entry.command, state);
    return menu;
}

// The two toggling items take their label from the state rather than from the table, so the
// menuText stored in their rows is not read here.
std::string menuLabel(CommandId id, const CommandState& state) {
    switch (id) {
    case ToggleMode:
        return std::string(text(state.showMode ? kMenuSwitchToBrowserMode : kMenuSwitchToShowMode));
    case HelpAssistantAutoStart:
        return std::string(text(state.helpAssistantAutoStart ? kMenuStopHelpAssistantAutoStart
                                                             : kMenuStartHelpAssistantAutoStart));
    default:
        break;
    }
    // Rows without menu text, the toolbar-only and context-menu commands, fall back to their
    // prompt, cut at a tab the same way as menu texts.
    const CommandInfo& command = commandInfo(id);
    if (command.menuText == kNoText) return withoutKeyText(text(command.prompt));
    return withoutKeyText(text(command.menuText));
}

// Only the first line of the prompt. Without a newline, find gives npos and the whole prompt is
// returned. For example, "Saves the show\nSave" gives "Saves the show".
std::string statusText(CommandId id) {
    const std::string_view prompt = text(commandInfo(id).prompt);
    return std::string(prompt.substr(0, prompt.find('\n')));
}

// The tool tip is everything after the first newline, so the same prompt gives "Save". A prompt
// with no newline serves as both status text and tool tip.
std::string toolTipText(CommandId id) {
    const std::string_view prompt = text(commandInfo(id).prompt);
    const auto lineBreak = prompt.find('\n');
    if (lineBreak == std::string_view::npos) return std::string(prompt);
    return std::string(prompt.substr(lineBreak + 1));
}

// Spans over static arrays stay valid for the whole program, so callers may keep them.
std::span<const MenuInfo> menuBar() {
    return kMenuBar;
}

// kSeparator has no row in kCommands, so callers must test for it before passing an entry to
// commandInfo, isEnabled or menuLabel.
std::span<const CommandId> toolbarLayout() {
    return kToolbar;
}

// A cell of zero or less is treated as 1 so the division cannot be by zero; the width is then
// screenWidth - 400. Integer division drops the partial column: for a 1920 by 1080 screen with
// cell 100, (1920 - 430) / 100 = 14 columns, so the width is 14 * 100 + 30 = 1430 and the height
// is 1080 - 280 = 800.
WindowSize folderWindowSize(int screenWidth, int screenHeight, int cell) {
    if (cell <= 0) cell = 1;
    return {cell * ((screenWidth - 430) / cell) + 30, screenHeight - 280};
}

} // namespace quillet
