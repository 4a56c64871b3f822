/*
 * Builds the grid's context menu as a list of entries. One of two fixed row tables is chosen by
 * the mode, and each row becomes either an entry whose text is looked up in the build language or
 * an empty separator entry. The window turns the list into a real menu, so the order of rows here
 * is the order on screen.
 */
#include "editor/views/GridMenus.h"

#include <utility>

namespace quillet {
namespace {

// One menu line before translation: the command it sends and the string id of its text.
struct Row {
    CommandId command;
    StringId textId;
};

// A separator is any row with CommandId::None; gridContextMenu turns it into an empty entry, so
// its text id is never looked up.
constexpr Row kSeparator{CommandId::None, kGridMenuImageProperties};

std::vector<Row> showModeRows() {
    std::vector<Row> rows{
        {CommandId::ImageProperties, kGridMenuImageProperties},
        kSeparator,
        {CommandId::AddImages, kGridMenuAddImages},
        {CommandId::AddClips, kGridMenuAddClips},
        {CommandId::AddSubShow, kGridMenuAddSubShow},
        kSeparator,
        {CommandId::DeleteImage, kGridMenuRemoveFromShow},
        kSeparator,
        {CommandId::ShowSettings, kGridMenuShowSettings},
        // Sorting is offered in both languages: the sort works the same in every build.
        {CommandId::SortImages, kGridMenuSortImages},
    };
    rows.insert(rows.end(), {
                                kSeparator,
                                {CommandId::ViewImage, kGridMenuViewImage},
                                {CommandId::EditImage, kGridMenuEditImage},
                                {CommandId::UpdateImage, kGridMenuUpdateImage},
                                {CommandId::ImageInformation, kGridMenuImageInformation},
                                kSeparator,
                                {CommandId::ImagePassword, kGridMenuPassword},
                                kSeparator,
                                {CommandId::StartAsPresentation, kGridMenuStartAsPresentation},
                                kSeparator,
                                {CommandId::UpdateMainWindow, kGridMenuUpdateFolder},
                            });
    return rows;
}

// Browser mode's rows. A folder window process gets the same list without the two rows that open
// another folder, and the update row ends the menu in both cases.
std::vector<Row> browserModeRows(bool folderWindow) {
    std::vector<Row> rows{
        {CommandId::ViewImage, kGridMenuViewImage},
        {CommandId::EditImage, kGridMenuEditImage},
        {CommandId::RenameImage, kGridMenuRenameImage},
        {CommandId::UpdateImage, kGridMenuUpdateImage},
        {CommandId::ImageInformation, kGridMenuImageInformation},
        kSeparator,
        {CommandId::CopyImage, kGridMenuCopyImages},
        {CommandId::MoveImage, kGridMenuMoveImages},
        {CommandId::DeleteImage, kGridMenuDeleteImages},
        {CommandId::CompareImages, kGridMenuCompareImages},
        {CommandId::PrefixImages, kGridMenuPrefixImages},
        kSeparator,
        {CommandId::SelectAllImages, kGridMenuSelectAllImages},
        kSeparator,
        {CommandId::ImagePassword, kGridMenuPassword},
        kSeparator,
        {CommandId::StartAsPresentation, kGridMenuStartAsPresentation},
        kSeparator,
    };
    if (!folderWindow) {
        rows.push_back({CommandId::OpenNewFolder, kGridMenuOpenNewFolder});
        rows.push_back({CommandId::CreateAndOpenSubfolder, kGridMenuCreateAndOpenSubfolder});
    }
    rows.push_back({CommandId::UpdateMainWindow, kGridMenuUpdateFolder});
    return rows;
}

} // namespace

// Separators come out as default entries, so separator() is true for them and their text stays
// empty. The text of every other row is copied out of the string table for context.language.
std::vector<GridMenuEntry> gridContextMenu(const GridMenuContext& context) {
    const std::vector<Row> rows =
        context.showMode ? showModeRows() : browserModeRows(context.folderWindow);
    std::vector<GridMenuEntry> menu;
    menu.reserve(rows.size());
    for (const Row& row : rows) {
        if (row.command == CommandId::None) {
            menu.push_back({});
            continue;
        }
        menu.push_back({row.command, std::string(textIn(row.textId, context.language))});
    }
    return menu;
}

} // namespace quillet
