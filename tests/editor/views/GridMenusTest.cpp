// The grid's four context menus and their disable rules (those of the command table).
#include "editor/views/GridMenus.h"
#include "editor/doc/CommandTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillet;

namespace {

// The menu as the window shows it with every command's work there and k cells selected.
std::vector<GridMenuEntry> menuWith(const GridMenuContext& context, int selected) {
    // Every command in the table is marked handled, so only the modes and the selection count
    // decide which entries are disabled.
    CommandState state;
    state.showMode = context.showMode;
    state.folderWindowMode = context.folderWindow;
    state.selectionCount = selected;
    for (const CommandInfo& command : commandTable())
        state.handled.push_back(command.id);
    return gridMenuFor(context, state);
}

// The menu as text: "---" for separators, "(text)" for disabled entries.
std::string describe(const std::vector<GridMenuEntry>& menu) {
    // Entries are joined with " | " so each expected menu below can be written as a single string.
    std::string text;
    for (const GridMenuEntry& entry : menu) {
        if (!text.empty()) text += " | ";
        if (entry.separator())
            text += "---";
        else if (entry.enabled)
            text += entry.text;
        else
            text += "(" + entry.text + ")";
    }
    return text;
}

TEST(GridMenus, TheFourMenusInOrder) {
    struct Case {
        char language;
        bool showMode;
        bool folderWindow;
        std::string menu;
    };
    // 'E' gives the English texts and 'G' the German ones. Only the show-mode menus offer image
    // properties, adding and removing show entries and sorting. The browser menus offer the file
    // operations, and the folder-window menu lacks the entries for opening a new folder and
    // creating a new sub folder. Compare images is disabled in both browser menus because one cell
    // is selected.
    const Case cases[] = {
        {'E', true, false,
         "Image properties... | --- | Add image(s)... | Add AVI video(s)... | Add a sub show... | "
         "--- | Remove an image from the show | --- | Show settings... | Sort images... | --- | "
         "View image... | "
         "Edit image... | Update image | Image information... | --- | Password... | --- | "
         "Start as presentation... | --- | Update folder"},
        {'E', false, false,
         "View image... | Edit image... | Rename image... | Update image | Image information... | "
         "--- | Copy image to... | Move image to... | Delete image... | (Compare images...) | "
         "Giving your images a prefix... | --- | Select all images | --- | Password... | --- | "
         "Start as presentation... | --- | Open new folder... | Create and open new sub "
         "folder... | Update folder"},
        {'G', true, false,
         "Bild Einstellungen/Verknüpfungen... | --- | Bild(er) hinzufügen... | AVI Video(s) "
         "hinzufügen... | Show eines Unterordners hinzufügen... | --- | Bild/Objekt von der "
         "Showliste löschen | --- | Bild-Show Einstellungen... | Bilder sortieren... | --- | Bild "
         "anzeigen... | Bild bearbeiten... | Bild aktualisieren | Bild-Informationen... | --- | "
         "Passwort... | --- | Als Präsentation starten... | --- | Ordner aktualisieren"},
        {'G', false, true,
         "Bild anzeigen... | Bild bearbeiten... | Bild umbenennen... | Bild aktualisieren | "
         "Bild-Informationen... | --- | Bilder kopieren nach.. | Bilder verschieben nach.. | "
         "Bilder löschen... | (Bilder vergleichen...) | Prefix für Bildnamen vergeben... | --- | "
         "Alle Bilder markieren | --- | Passwort... | --- | Als Präsentation starten... | --- | "
         "Ordner aktualisieren"},
    };
    // Each menu is built with exactly one cell selected, which is why only Compare images is shown
    // disabled.
    for (const Case& c : cases)
        EXPECT_EQ(describe(menuWith({c.language, c.showMode, c.folderWindow}, 1)), c.menu)
            << c.language << c.showMode;
}

TEST(GridMenus, CommandsAreEnabledByTheNumberOfSelectedItems) {
    using C = CommandId;
    struct Case {
        C command;
        bool k0, k1, k2, k3;
    };
    // The columns give the enabled state with 0, 1, 2 and 3 cells selected. File operations need
    // at least one, single-image commands exactly one and Compare images exactly two. The last six
    // do not depend on the selection.
    const Case cases[] = {
        {C::DeleteImage, false, true, true, true},
        {C::CopyImage, false, true, true, true},
        {C::MoveImage, false, true, true, true},
        {C::PrefixImages, false, true, true, true},
        {C::ImageProperties, false, true, false, false},
        {C::ViewImage, false, true, false, false},
        {C::EditImage, false, true, false, false},
        {C::RenameImage, false, true, false, false},
        {C::UpdateImage, false, true, false, false},
        {C::ImageInformation, false, true, false, false},
        {C::CompareImages, false, false, true, false},
        {C::SelectAllImages, true, true, true, true},
        {C::ImagePassword, true, true, true, true},
        {C::StartAsPresentation, true, true, true, true},
        {C::UpdateMainWindow, true, true, true, true},
        {C::AddImages, true, true, true, true},
        {C::SortImages, true, true, true, true},
    };
    // A command missing from the menu counts as disabled, so a command absent from the mode's menu
    // would fail every column that expects true.
    const auto enabledIn = [](C command, bool showMode, bool folderWindow, int selected) {
        for (const GridMenuEntry& entry : menuWith({'E', showMode, folderWindow}, selected))
            if (entry.command == command) return entry.enabled;
        return false;
    };
    for (const Case& c : cases) {
        const bool expected[] = {c.k0, c.k1, c.k2, c.k3};
        // Each command in the menu of the mode that offers it.
        const bool showMode = c.command == C::ImageProperties || c.command == C::AddImages ||
                              c.command == C::SortImages;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(enabledIn(c.command, showMode, false, k), expected[k])
                << static_cast<int>(c.command) << " with " << k;
    }
    // This checks isEnabled directly: in a folder window, image properties stays disabled even
    // with one cell selected and the command handled.
    CommandState folderWindow;
    folderWindow.folderWindowMode = true;
    folderWindow.selectionCount = 1;
    folderWindow.handled = {C::ImageProperties};
    EXPECT_FALSE(isEnabled(C::ImageProperties, folderWindow)) << "never in a folder window";
}

// Right-clicking empty space in browser mode with nothing selected.
TEST(GridMenus, NothingSelectedDisablesEveryImageCommand) {
    // With nothing selected every image command is disabled. Select all, Password, the
    // presentation start and the folder commands stay enabled.
    EXPECT_EQ(describe(menuWith({'E', false, false}, 0)),
              "(View image...) | (Edit image...) | (Rename image...) | (Update image) | (Image "
              "information...) | --- | (Copy image to...) | (Move image to...) | (Delete "
              "image...) | (Compare images...) | (Giving your images a prefix...) | --- | Select "
              "all images | --- | Password... | --- | Start as presentation... | --- | Open new "
              "folder... | Create and open new sub folder... | Update folder");
}

} // namespace
