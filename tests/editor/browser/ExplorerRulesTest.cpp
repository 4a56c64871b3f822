// The explorer bar's rules without a window: what its views list, what its menus offer in each
// state of the program, and which selection changes count as the user's choice of a folder.
#include "editor/browser/ExplorerRules.h"
#include "editor/doc/CommandTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace quillet;
using enum CommandId;

// Each row gives a name, whether it is a folder, and whether the folder tree and the file list
// should show it. The tree shows folders only, and the rows with a leading dot, including "." and
// "..", are shown in neither view, nor is the empty name. The folder "a.b" shows that a dot inside
// a name does not hide it.
TEST(ExplorerListing, FoldersOnlyInTheTreeAndNothingHiddenAnywhere) {
    struct Case {
        const char* name;
        bool isFolder;
        bool inTree;
        bool inList;
    };
    const Case cases[] = {
        {"Photos", true, true, true},   {"photo.jpg", false, false, true},
        {".cache", true, false, false}, {".hidden.jpg", false, false, false},
        {".", true, false, false},      {"..", true, false, false},
        {"a.b", true, true, true},      {"", true, false, false},
    };
    for (const Case& c : cases) {
        // The name is streamed after each check so that a failure tells which row broke.
        EXPECT_EQ(explorerLists(kFolderTreeListing, c.name, c.isFolder), c.inTree) << c.name;
        EXPECT_EQ(explorerLists(kFileListListing, c.name, c.isFolder), c.inList) << c.name;
    }
}

TEST(ExplorerMenus, HoldTheCommandsInTheirOrderWithTheirSeparators) {
    // Each item is recorded as its command number, negated when the item has a separator before
    // it, so that one vector checks the order, the commands and the separators at once; -134, for
    // example, is command 134 drawn after a separator.
    std::vector<int> tree;
    for (const ExplorerMenuItem& item : folderTreeMenu())
        tree.push_back(item.separatorBefore ? -static_cast<int>(item.command)
                                            : static_cast<int>(item.command));
    EXPECT_EQ(tree, (std::vector<int>{135, 146, -134, 148, -141, -143, -40101}));
    std::vector<int> list;
    for (const ExplorerMenuItem& item : fileListMenu())
        list.push_back(item.separatorBefore ? -static_cast<int>(item.command)
                                            : static_cast<int>(item.command));
    // The file list's menu has two items, the second after a separator.
    EXPECT_EQ(list, (std::vector<int>{130, -40102}));
    // textIn picks the language column by its letter, 'G' or 'E'; the first and last tree items
    // are checked in both.
    EXPECT_EQ(textIn(folderTreeMenu()[0].text, 'G'), "Ordner im Zusatzfenster öffnen");
    EXPECT_EQ(textIn(folderTreeMenu()[0].text, 'E'), "Open folder in external window");
    EXPECT_EQ(textIn(folderTreeMenu().back().text, 'G'), "aktualisieren");
    EXPECT_EQ(textIn(folderTreeMenu().back().text, 'E'), "Refresh");
}

// The items enable by the command table's rules: only with their work registered, and those
// that would change the main window's folder not in show mode.
TEST(ExplorerMenus, CommandsAreEnabledByModeAndByWhatTheProgramOffers) {
    // A default state has no work registered, so every command below must be disabled with it.
    CommandState nothing;
    CommandState everything;
    // Registering every id in the command table leaves the mode as the only thing that can still
    // disable a command.
    for (const CommandInfo& command : commandTable())
        everything.handled.push_back(command.id);
    // Copied from everything, so show mode is the only difference between the two states.
    CommandState showMode = everything;
    showMode.showMode = true;
    struct Case {
        CommandId command;
        // The state expected in show mode; the rows with false are the ones that show mode
        // disables.
        bool inShowMode;
    };
    const Case cases[] = {
        {OpenFolderInExternalWindow, true},
        {OpenNewFolder, false},
        {CreateAndOpenInExternalWindow, true},
        {CreateAndOpenSubfolder, false},
        {CreateSubfolder, true},
        {PresentClickedFolder, false},
        {RefreshFolderTree, true},
        {StartAsPresentation, true},
        {RefreshFileList, true},
    };
    for (const Case& c : cases) {
        const int id = static_cast<int>(c.command);
        EXPECT_FALSE(isEnabled(c.command, nothing)) << id;
        EXPECT_TRUE(isEnabled(c.command, everything)) << id;
        EXPECT_EQ(isEnabled(c.command, showMode), c.inShowMode) << id;
    }
}

TEST(ExplorerSelection, OnlyTheUsersChangeToAnotherFolderIsReported) {
    ExplorerSelection selection;
    // A change made by the program is not reported, even when it sets the first path.
    selection.beginProgramChange();
    EXPECT_FALSE(selection.selectionChanged("/home/u"));
    selection.endProgramChange();
    // The path seen during the program's change is still remembered afterwards, so seeing it again
    // reports nothing; only a different path counts.
    EXPECT_FALSE(selection.selectionChanged("/home/u")) << "the folder already selected";
    EXPECT_TRUE(selection.selectionChanged("/home/u/Photos"));

    // While the menu is active, no change is reported: neither the move to the right-clicked
    // folder nor the return to the earlier one.
    selection.setMenuActive(true);
    EXPECT_FALSE(selection.selectionChanged("/home/u/Other")) << "right-clicked, menu open";
    EXPECT_FALSE(selection.selectionChanged("/home/u/Photos")) << "put back after the menu";
    selection.setMenuActive(false);
    // After the menu, the remembered path is the one the user chose before it opened.
    EXPECT_EQ(selection.lastPath(), "/home/u/Photos");

    // Nested program changes stay silent until the outermost one ends.
    selection.beginProgramChange();
    selection.beginProgramChange();
    // The inner end leaves one change open, so the next line is still silent.
    selection.endProgramChange();
    EXPECT_FALSE(selection.selectionChanged("/srv"));
    selection.endProgramChange();
    // Once the outer change ends, a move of the user's is reported again.
    EXPECT_TRUE(selection.selectionChanged("/home/u/Photos"));
}
