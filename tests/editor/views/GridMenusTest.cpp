// The grid's four context menus and their disable rules.
#include "editor/views/GridMenus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillet;

namespace {

// The menu as text: "---" for separators, "(text)" for disabled entries.
std::string describe(const std::vector<GridMenuEntry>& menu) {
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
    for (const Case& c : cases)
        EXPECT_EQ(describe(gridContextMenu({c.language, c.showMode, c.folderWindow, 1})), c.menu)
            << c.language << c.showMode;
}

TEST(GridMenus, CommandsAreEnabledByTheNumberOfSelectedItems) {
    using C = GridCommand;
    struct Case {
        C command;
        bool k0, k1, k2, k3;
    };
    const Case cases[] = {
        {C::RemoveOrDelete, false, true, true, true},
        {C::CopyImages, false, true, true, true},
        {C::MoveImages, false, true, true, true},
        {C::PrefixImages, false, true, true, true},
        {C::ImageProperties, false, true, false, false},
        {C::ViewImage, false, true, false, false},
        {C::EditImage, false, true, false, false},
        {C::RenameImage, false, true, false, false},
        {C::UpdateImage, false, true, false, false},
        {C::ImageInformation, false, true, false, false},
        {C::CompareImages, false, false, true, false},
        {C::SelectAll, true, true, true, true},
        {C::Password, true, true, true, true},
        {C::StartAsPresentation, true, true, true, true},
        {C::UpdateFolder, true, true, true, true},
        {C::AddImages, true, true, true, true},
        {C::SortImages, true, true, true, true},
    };
    for (const Case& c : cases) {
        const bool expected[] = {c.k0, c.k1, c.k2, c.k3};
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(gridCommandEnabled(c.command, k, false), expected[k])
                << static_cast<int>(c.command) << " with " << k;
    }
    EXPECT_FALSE(gridCommandEnabled(C::ImageProperties, 1, true)) << "never in a folder window";
}

// Right-clicking empty space in browser mode with nothing selected.
TEST(GridMenus, NothingSelectedDisablesEveryImageCommand) {
    EXPECT_EQ(describe(gridContextMenu({'E', false, false, 0})),
              "(View image...) | (Edit image...) | (Rename image...) | (Update image) | (Image "
              "information...) | --- | (Copy image to...) | (Move image to...) | (Delete "
              "image...) | (Compare images...) | (Giving your images a prefix...) | --- | Select "
              "all images | --- | Password... | --- | Start as presentation... | --- | Open new "
              "folder... | Create and open new sub folder... | Update folder");
}

} // namespace
