#include "editor/doc/CommandTable.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace quillet {
namespace {

using enum CommandId;
using enum EnableRule;
using enum CommandSource;
constexpr MenuPlace kFile = MenuPlace::File;
constexpr MenuPlace kFolder = MenuPlace::ImageFolder;
constexpr MenuPlace kImage = MenuPlace::Image;
constexpr MenuPlace kShow = MenuPlace::SlideShow;
constexpr MenuPlace kScrambler = MenuPlace::Scrambler;
constexpr MenuPlace kSettings = MenuPlace::ProgramSettings;
constexpr MenuPlace kHelp = MenuPlace::Help;
constexpr MenuPlace kNoMenu = MenuPlace::None;

// In menu order. The image commands, the external windows, the web show, the scrambler's
// folder dialogs and the graphic editor and recycle bin settings come with later changes.
constexpr std::array kCommands = {
    // clang-format off
    //           id                          menu       sep    menu text                           prompt                             key       icon                        rule             source   folder window
    CommandInfo{NewShow,                    kFile,     false, kMenuNewShow,                       kPromptNewShow,                    "Ctrl+N", "document-new",             Always,          Frame,   false},
    CommandInfo{OpenShow,                   kFile,     false, kMenuOpenShow,                      kPromptOpenShow,                   "Ctrl+O", "document-open",            Always,          Frame,   false},
    CommandInfo{SaveShow,                   kFile,     false, kMenuSaveShow,                      kPromptSaveShow,                   "Ctrl+S", "document-save",            ShowHasName,     Frame,   false},
    CommandInfo{SaveShowAs,                 kFile,     false, kMenuSaveShowAs,                    kPromptSaveShowAs,                 "",       "document-save-as",         ShowHasName,     Frame,   false},
    CommandInfo{Exit,                       kFile,     true,  kMenuExit,                          kPromptExit,                       "",       "application-exit",         Always,          Frame,   true},
    CommandInfo{OpenFolderInMainWindow,     kFolder,   false, kMenuOpenFolderInMainWindow,        kPromptOpenFolderInMainWindow,     "F2",     "folder-open",              BrowserModeOnly, Frame,   false},
    CommandInfo{OpenFolderInExternalWindow, kFolder,   false, kMenuOpenFolderInExternalWindow,    kPromptOpenFolderInExternalWindow, "F3",     "window-new",               Always,          Later,   false},
    CommandInfo{UpdateMainWindow,           kFolder,   false, kMenuUpdateMainWindow,              kPromptUpdateMainWindow,           "F5",     "view-refresh",             Always,          Frame,   true},
    CommandInfo{MinimizeExternalWindows,    kFolder,   true,  kMenuMinimizeExternalWindows,       kPromptMinimizeExternalWindows,    "",       "",                         ExternalWindows, Later,   false},
    CommandInfo{ArrangeExternalWindows,     kFolder,   false, kMenuArrangeExternalWindows,        kPromptArrangeExternalWindows,     "",       "",                         ExternalWindows, Later,   false},
    CommandInfo{CloseExternalWindows,       kFolder,   false, kMenuCloseExternalWindows,          kPromptCloseExternalWindows,       "",       "",                         ExternalWindows, Later,   false},
    CommandInfo{StartAsPresentation,        kFolder,   true,  kMenuStartAsPresentation,           kPromptStartFolderPresentation,    "",       "",                         Always,          Frame,   false},
    CommandInfo{ViewImage,                  kImage,    false, kMenuViewImage,                     kPromptViewImage,                  "",       "",                         OneSelected,     Later,   false},
    CommandInfo{EditImage,                  kImage,    false, kMenuEditImage,                     kPromptEditImage,                  "",       "",                         OneSelected,     Later,   false},
    CommandInfo{RenameImage,                kImage,    false, kMenuRenameImage,                   kPromptRenameImage,                "",       "",                         OneSelected,     Later,   false},
    CommandInfo{UpdateImage,                kImage,    false, kMenuUpdateImage,                   kPromptUpdateImage,                "",       "",                         OneSelected,     Later,   false},
    CommandInfo{ImageInformation,           kImage,    false, kMenuImageInformation,              kPromptImageInformation,           "",       "",                         OneSelected,     Later,   false},
    CommandInfo{CopyImage,                  kImage,    true,  kMenuCopyImage,                     kPromptCopyImage,                  "",       "",                         SomeSelected,    Later,   false},
    CommandInfo{MoveImage,                  kImage,    false, kMenuMoveImage,                     kPromptMoveImage,                  "",       "",                         SomeSelected,    Later,   false},
    CommandInfo{DeleteImage,                kImage,    false, kMenuDeleteImage,                   kPromptDeleteImage,                "",       "",                         SomeSelected,    Later,   false},
    CommandInfo{CompareImages,              kImage,    false, kMenuCompareImages,                 kPromptCompareImages,              "",       "",                         TwoSelected,     Later,   false},
    CommandInfo{PrefixImages,               kImage,    false, kMenuPrefixImages,                  kPromptPrefixImages,               "",       "",                         SomeSelected,    Later,   false},
    CommandInfo{SelectAllImages,            kImage,    true,  kMenuSelectAllImages,               kPromptSelectAllImages,            "",       "",                         Always,          Frame,   false},
    CommandInfo{ToggleMode,                 kShow,     false, kMenuSwitchToShowMode,              kPromptToggleMode,                 "",       "view-list-icons",          Always,          Frame,   false},
    CommandInfo{ShowSettings,               kShow,     false, kMenuShowSettings,                  kPromptShowSettings,               "",       "document-properties",      ShowModeOnly,    Service, false},
    CommandInfo{CreateWebShow,              kShow,     false, kMenuCreateWebShow,                 kPromptCreateWebShow,              "",       "",                         ShowModeOnly,    Later,   false},
    CommandInfo{ScrambleFolder,             kScrambler, false, kMenuScrambleFolder,               kPromptScramble,                   "",       "",                         Always,          Later,   false},
    CommandInfo{DescrambleFolder,           kScrambler, false, kMenuDescrambleFolder,             kPromptDescramble,                 "",       "",                         Always,          Later,   false},
    CommandInfo{ThumbnailSettings,          kSettings, false, kMenuThumbnailSettings,             kPromptThumbnailSettings,          "",       "",                         NotBusy,         Service, false},
    CommandInfo{GraphicEditor,              kSettings, false, kMenuGraphicEditor,                 kPromptGraphicEditor,              "",       "",                         Always,          Later,   false},
    CommandInfo{RecycleBin,                 kSettings, false, kMenuRecycleBin,                    kPromptRecycleBin,                 "",       "",                         Always,          Later,   false},
    CommandInfo{UserSettings,               kSettings, false, kMenuUserSettings,                  kPromptUserSettings,               "",       "",                         Always,          Frame,   false},
    CommandInfo{Tutorial,                   kHelp,     false, kMenuTutorial,                      kPromptTutorial,                   "F1",     "help-contents",            Always,          Service, false},
    CommandInfo{StepByStepTutorial,         kHelp,     false, kMenuStepByStepTutorial,            kPromptStepByStepTutorial,         "",       "",                         Always,          Service, false},
    CommandInfo{HelpAssistantAutoStart,     kHelp,     false, kMenuShowHelpAssistant,             kPromptHelpAssistantAutoStart,     "",       "",                         Always,          Frame,   false},
    CommandInfo{TipOfTheDay,                kHelp,     false, kMenuTipOfTheDay,                   kPromptTipOfTheDay,                "",       "",                         Always,          Service, false},
    CommandInfo{Support,                    kHelp,     false, kMenuSupport,                       kPromptSupport,                    "",       "",                         Always,          Service, false},
    CommandInfo{About,                      kHelp,     true,  kMenuAbout,                         kPromptAbout,                      "",       "help-about",               Always,          Service, false},
    CommandInfo{Present,                    kNoMenu,   false, kNoText,                            kPromptViewAsPresentation,         "",       "media-playback-start",     Always,          Frame,   false},
    CommandInfo{OpenFileManager,            kNoMenu,   false, kNoText,                            kPromptStartFileManager,           "",       "system-file-manager",      Always,          Frame,   false},
    CommandInfo{ToggleHelpAssistant,        kNoMenu,   false, kNoText,                            kPromptToggleHelpAssistant,        "",       "help-browser",             Always,          Frame,   false},
    CommandInfo{StopProduction,             kNoMenu,   false, kNoText,                            kPromptStopProduction,             "Esc",    "process-stop",             WhileBusy,       Frame,   true},
    // clang-format on
};

constexpr std::array kMenuBar = {
    MenuInfo{MenuPlace::File, kMenuFile},
    MenuInfo{MenuPlace::ImageFolder, kMenuImageFolder},
    MenuInfo{MenuPlace::Image, kMenuImage},
    MenuInfo{MenuPlace::SlideShow, kMenuSlideShow},
    MenuInfo{MenuPlace::Scrambler, kMenuImageScrambler},
    MenuInfo{MenuPlace::ProgramSettings, kMenuProgramSettings},
    MenuInfo{MenuPlace::Help, kMenuHelp},
};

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

bool ruleHolds(EnableRule rule, const CommandState& state) {
    switch (rule) {
    case Always:
        return true;
    case ShowHasName:
        return state.showHasName;
    case BrowserModeOnly:
        return !state.showMode;
    case ShowModeOnly:
        return state.showMode;
    case NotBusy:
        return !state.busy;
    case WhileBusy:
        return state.busy;
    case ExternalWindows:
        return state.externalWindows > 0;
    case OneSelected:
        return state.selectionCount == 1;
    case SomeSelected:
        return state.selectionCount >= 1;
    case TwoSelected:
        return state.selectionCount == 2;
    }
    return false;
}

// The text up to a tab (the key text of the resource), which the menu shows from the key.
std::string withoutKeyText(std::string_view label) {
    return std::string(label.substr(0, label.find('\t')));
}

} // namespace

std::span<const CommandInfo> commandTable() {
    return kCommands;
}

const CommandInfo& commandInfo(CommandId id) {
    const auto found = std::ranges::find(kCommands, id, &CommandInfo::id);
    if (found == kCommands.end()) throw std::out_of_range("unknown command id");
    return *found;
}

bool isEnabled(const CommandInfo& command, const CommandState& state) {
    if (state.folderWindowMode && !command.inFolderWindow) return false;
    switch (command.source) {
    case Later:
        return false;
    case Service:
        if (std::ranges::find(state.servicesWired, command.id) == state.servicesWired.end())
            return false;
        break;
    case Frame:
        break;
    }
    return ruleHolds(command.rule, state);
}

bool isEnabled(CommandId id, const CommandState& state) {
    return isEnabled(commandInfo(id), state);
}

bool gridCommandAvailable(GridCommand command, const CommandState& state) {
    // In show mode 131 takes entries out of the show, which is the show's own work; the
    // browser's 131 deletes files and waits with the other file commands.
    if (command == GridCommand::RemoveOrDelete && state.showMode) return true;
    const auto found = std::ranges::find_if(kCommands, [command](const CommandInfo& row) {
        return static_cast<int>(row.id) == static_cast<int>(command);
    });
    // Adding, sorting, image properties, the password and the new folders are the grid's own.
    if (found == kCommands.end()) return true;
    switch (found->source) {
    case Later:
        return false;
    case Service:
        return std::ranges::find(state.servicesWired, found->id) != state.servicesWired.end();
    case Frame:
        break;
    }
    return true;
}

std::vector<GridMenuEntry> gridMenuFor(const GridMenuContext& context, const CommandState& state) {
    std::vector<GridMenuEntry> menu = gridContextMenu(context);
    for (GridMenuEntry& entry : menu)
        if (!entry.separator() && !gridCommandAvailable(entry.command, state))
            entry.enabled = false;
    return menu;
}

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
    const CommandInfo& command = commandInfo(id);
    if (command.menuText == kNoText) return withoutKeyText(text(command.prompt));
    return withoutKeyText(text(command.menuText));
}

std::string statusText(CommandId id) {
    const std::string_view prompt = text(commandInfo(id).prompt);
    return std::string(prompt.substr(0, prompt.find('\n')));
}

std::string toolTipText(CommandId id) {
    const std::string_view prompt = text(commandInfo(id).prompt);
    const auto lineBreak = prompt.find('\n');
    if (lineBreak == std::string_view::npos) return std::string(prompt);
    return std::string(prompt.substr(lineBreak + 1));
}

std::span<const MenuInfo> menuBar() {
    return kMenuBar;
}

std::span<const CommandId> toolbarLayout() {
    return kToolbar;
}

WindowSize folderWindowSize(int screenWidth, int screenHeight, int cell) {
    if (cell <= 0) cell = 1;
    return {cell * ((screenWidth - 430) / cell) + 30, screenHeight - 280};
}

} // namespace quillet
