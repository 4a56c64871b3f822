// The command table: which commands a user can choose in which state, the texts the menus show
// and the toolbar's order.
#include "editor/doc/CommandTable.h"

#include <gtest/gtest.h>

#include <set>

namespace quillet {
namespace {

// Browser mode with every command's work registered but that of the image viewer.
CommandState browser() {
    // Every command's work is registered except ViewImage, so the ViewImage case below tests a
    // command whose work is missing.
    CommandState state;
    for (const CommandInfo& command : commandTable())
        if (command.id != CommandId::ViewImage) state.handled.push_back(command.id);
    return state;
}

// Applies one change to a fresh browser() state; only lambdas that capture nothing convert to this
// function pointer, which is why every modifier below captures nothing.
CommandState with(void (*change)(CommandState&)) {
    CommandState state = browser();
    change(state);
    return state;
}

// One table row: a label printed on failure, the command, the state to check it in and the
// expected answer from isEnabled.
struct EnableCase {
    const char* what;
    CommandId id;
    CommandState state;
    bool enabled;
};

class CommandEnabling : public testing::TestWithParam<EnableCase> {};

TEST_P(CommandEnabling, FollowsTheState) {
    const EnableCase& c = GetParam();
    EXPECT_EQ(isEnabled(c.id, c.state), c.enabled) << c.what;
}

// Each modifier sets only its own field on top of browser(), so a case differs from plain browser
// mode in just that field.
const auto showMode = [](CommandState& s) { s.showMode = true; };
const auto busy = [](CommandState& s) { s.busy = true; };
const auto folderWindow = [](CommandState& s) { s.folderWindowMode = true; };
const auto unnamed = [](CommandState& s) { s.showHasName = false; };
const auto oneSelected = [](CommandState& s) { s.selectionCount = 1; };
const auto twoSelected = [](CommandState& s) { s.selectionCount = 2; };
const auto externalOpen = [](CommandState& s) { s.externalWindows = 2; };
const auto noWork = [](CommandState& s) { s.handled.clear(); };

using enum CommandId;
// Contrasts worth noting: NewShow stays enabled while busy but ThumbnailSettings does not; a
// folder window disables menu commands such as NewShow yet keeps the refresh, and Esc while busy;
// copying there is enabled with three selected, image properties with one is not.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandEnabling,
    testing::Values(
        EnableCase{"new show always", NewShow, browser(), true},
        EnableCase{"new show while busy", NewShow, with(busy), true},
        EnableCase{"open in show mode", OpenShow, with(showMode), true},
        EnableCase{"save with a name", SaveShow, browser(), true},
        EnableCase{"save without a name", SaveShow, with(unnamed), false},
        EnableCase{"save as without a name", SaveShowAs, with(unnamed), false},
        EnableCase{"F2 in browser mode", OpenFolderInMainWindow, browser(), true},
        EnableCase{"F2 in show mode", OpenFolderInMainWindow, with(showMode), false},
        EnableCase{"settings in browser mode", ShowSettings, browser(), false},
        EnableCase{"settings in show mode", ShowSettings, with(showMode), true},
        EnableCase{"settings without its window", ShowSettings, with([](CommandState& s) {
                       // Show mode alone is not enough: once the registered work is cleared,
                       // ShowSettings is disabled.
                       s.showMode = true;
                       s.handled.clear();
                   }),
                   false},
        EnableCase{"web show in show mode", CreateWebShow, with(showMode), true},
        EnableCase{"web show in browser mode", CreateWebShow, browser(), false},
        EnableCase{"video export in show mode", ExportVideo, with(showMode), true},
        EnableCase{"video export in browser mode", ExportVideo, browser(), false},
        EnableCase{"thumbnails when idle", ThumbnailSettings, browser(), true},
        EnableCase{"thumbnails while busy", ThumbnailSettings, with(busy), false},
        EnableCase{"Esc when idle", StopProduction, browser(), false},
        EnableCase{"Esc while busy", StopProduction, with(busy), true},
        EnableCase{"external windows open", MinimizeExternalWindows, with(externalOpen), true},
        EnableCase{"external windows none open", MinimizeExternalWindows, browser(), false},
        EnableCase{"image view without its work", ViewImage, with(oneSelected), false},
        EnableCase{"compare two", CompareImages, with(twoSelected), true},
        EnableCase{"compare one", CompareImages, with(oneSelected), false},
        EnableCase{"copy in a folder window", CopyImage, with([](CommandState& s) {
                       s.folderWindowMode = true;
                       s.selectionCount = 3;
                   }),
                   true},
        EnableCase{"image properties in a folder window", ImageProperties,
                   with([](CommandState& s) {
                       s.folderWindowMode = true;
                       s.selectionCount = 1;
                   }),
                   false},
        EnableCase{"about without its window", About, with(noWork), false},
        EnableCase{"about with its window", About, browser(), true},
        EnableCase{"mode switch", ToggleMode, with(showMode), true},
        EnableCase{"folder window: no menu commands", NewShow, with(folderWindow), false},
        EnableCase{"folder window: refresh", UpdateMainWindow, with(folderWindow), true},
        EnableCase{"folder window: Esc while busy", StopProduction, with([](CommandState& s) {
                       s.folderWindowMode = true;
                       s.busy = true;
                   }),
                   true},
        EnableCase{"present always", Present, with(showMode), true},
        EnableCase{"user settings", UserSettings, browser(), true}));

// The rules of the commands whose work comes later are kept in the table, ready for the day
// an area registers it; until then no state enables them.
TEST(CommandTable, CommandsWithoutTheirWorkAreNeverEnabled) {
    // The rules stay recorded in the table even though no work is registered for these commands.
    EXPECT_EQ(commandInfo(ViewImage).rule, EnableRule::OneSelected);
    EXPECT_EQ(commandInfo(CopyImage).rule, EnableRule::SomeSelected);
    EXPECT_EQ(commandInfo(CompareImages).rule, EnableRule::TwoSelected);
    EXPECT_EQ(commandInfo(CloseExternalWindows).rule, EnableRule::ExternalWindows);
    // For each command in both modes the state favours its rule (busy only for WhileBusy, two
    // selected for TwoSelected, otherwise one, and one external window), yet handled is never
    // filled, so every command must come out disabled.
    for (const CommandInfo& command : commandTable()) {
        for (const bool showMode : {false, true}) {
            CommandState state;
            state.showMode = showMode;
            state.busy = command.rule == EnableRule::WhileBusy;
            state.selectionCount = command.rule == EnableRule::TwoSelected ? 2 : 1;
            state.externalWindows = 1;
            EXPECT_FALSE(isEnabled(command, state)) << static_cast<int>(command.id);
        }
    }
}

TEST(CommandTable, IdsAreUniqueAndEveryCommandHasAStatusText) {
    std::set<int> ids;
    for (const CommandInfo& command : commandTable()) {
        // insert reports false for an id already in the set, which flags a duplicate.
        EXPECT_TRUE(ids.insert(static_cast<int>(command.id)).second)
            << static_cast<int>(command.id);
        EXPECT_FALSE(statusText(command.id).empty()) << static_cast<int>(command.id);
        // A default-constructed state must still yield a non-empty menu label for each command.
        EXPECT_FALSE(menuLabel(command.id, CommandState{}).empty()) << static_cast<int>(command.id);
    }
}

// In the default state the assistant label reads "Stop", so auto start is on unless
// helpAssistantAutoStart is set to false.
TEST(CommandTable, LabelsFollowModeAndAssistantAndLeaveTheKeyToTheShortcut) {
    CommandState state;
    EXPECT_EQ(menuLabel(ToggleMode, state), text(kMenuSwitchToShowMode));
    state.showMode = true;
    EXPECT_EQ(menuLabel(ToggleMode, state), text(kMenuSwitchToBrowserMode));
    EXPECT_EQ(menuLabel(HelpAssistantAutoStart, state), text(kMenuStopHelpAssistantAutoStart));
    state.helpAssistantAutoStart = false;
    EXPECT_EQ(menuLabel(HelpAssistantAutoStart, state), text(kMenuStartHelpAssistantAutoStart));

    // The expected label depends on the build language: 'G' gives the German text, any other the
    // English one; the key is kept in the shortcut field, not in the label.
    EXPECT_EQ(menuLabel(NewShow, state), buildLanguage() == 'G' ? "&Neue Show..." : "&New Show...");
    EXPECT_EQ(commandInfo(NewShow).shortcut, "Ctrl+N");
    EXPECT_EQ(commandInfo(OpenShow).shortcut, "Ctrl+O");
    EXPECT_EQ(commandInfo(UpdateMainWindow).shortcut, "F5");
}

TEST(CommandTable, PromptAndToolTipSplitAtTheLineBreak) {
    // The literal texts below hold only for an English build, so any other build skips.
    if (buildLanguage() != 'E') GTEST_SKIP() << "English texts";
    EXPECT_EQ(statusText(ToggleMode), "Toggle Mode (Browser Mode <-> Show Mode)");
    EXPECT_EQ(toolTipText(ToggleMode), "Toggle Mode (Browser Mode <-> Show Mode)");
    EXPECT_EQ(statusText(Present), "View show / folder as presentation");
    EXPECT_EQ(toolTipText(Present), "View show / folder as presentation");
}

TEST(CommandTable, ToolbarHasTheButtonGroupsInOrder) {
    // kSeparator marks the gaps between button groups; each id that is not a separator must have
    // an icon name.
    const std::vector<CommandId> expected = {NewShow,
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
                                             About};
    const auto layout = toolbarLayout();
    EXPECT_EQ(std::vector<CommandId>(layout.begin(), layout.end()), expected);
    for (CommandId id : layout)
        if (id != kSeparator) {
            EXPECT_FALSE(commandInfo(id).iconName.empty());
        }
}

TEST(CommandTable, MenusInTheirOrderEachWithItems) {
    std::vector<MenuPlace> places;
    // Every menu must own at least one command from the table; there are seven menus, running from
    // File to Help.
    for (const MenuInfo& menu : menuBar()) {
        places.push_back(menu.place);
        int items = 0;
        for (const CommandInfo& command : commandTable())
            if (command.menu == menu.place) ++items;
        EXPECT_GT(items, 0);
    }
    EXPECT_EQ(places.front(), MenuPlace::File);
    EXPECT_EQ(places.back(), MenuPlace::Help);
    EXPECT_EQ(places.size(), 7u);
}

TEST(CommandTable, FolderWindowIsAWholeNumberOfColumnsWide) {
    // Width: (1280 - 430) / 150 = 5 columns, 5 * 150 + 30 = 780; for 1920 wide, (1920 - 430) / 100
    // = 14.9 rounds down to 14 columns, 1430.
    const WindowSize size = folderWindowSize(1280, 1024, 150);
    EXPECT_EQ(size.width, 150 * 5 + 30); // (1280 - 430) / 150 = 5
    EXPECT_EQ(size.height, 744);
    EXPECT_EQ(folderWindowSize(1920, 1080, 100).width, 100 * 14 + 30);
}

} // namespace
} // namespace quillet
