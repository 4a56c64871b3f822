#include "editor/views/GridMenus.h"

#include <utility>

namespace quillet {
namespace {

struct Row {
    GridCommand command;
    StringId textId;
};

constexpr Row kSeparator{GridCommand::None, kGridMenuImageProperties};

std::vector<Row> showModeRows() {
    std::vector<Row> rows{
        {GridCommand::ImageProperties, kGridMenuImageProperties},
        kSeparator,
        {GridCommand::AddImages, kGridMenuAddImages},
        {GridCommand::AddClips, kGridMenuAddClips},
        {GridCommand::AddSubShow, kGridMenuAddSubShow},
        kSeparator,
        {GridCommand::RemoveOrDelete, kGridMenuRemoveFromShow},
        kSeparator,
        {GridCommand::ShowSettings, kGridMenuShowSettings},
        // Sorting is offered in both languages: the sort works the same in every build.
        {GridCommand::SortImages, kGridMenuSortImages},
    };
    rows.insert(rows.end(), {
                                kSeparator,
                                {GridCommand::ViewImage, kGridMenuViewImage},
                                {GridCommand::EditImage, kGridMenuEditImage},
                                {GridCommand::UpdateImage, kGridMenuUpdateImage},
                                {GridCommand::ImageInformation, kGridMenuImageInformation},
                                kSeparator,
                                {GridCommand::Password, kGridMenuPassword},
                                kSeparator,
                                {GridCommand::StartAsPresentation, kGridMenuStartAsPresentation},
                                kSeparator,
                                {GridCommand::UpdateFolder, kGridMenuUpdateFolder},
                            });
    return rows;
}

std::vector<Row> browserModeRows(bool folderWindow) {
    std::vector<Row> rows{
        {GridCommand::ViewImage, kGridMenuViewImage},
        {GridCommand::EditImage, kGridMenuEditImage},
        {GridCommand::RenameImage, kGridMenuRenameImage},
        {GridCommand::UpdateImage, kGridMenuUpdateImage},
        {GridCommand::ImageInformation, kGridMenuImageInformation},
        kSeparator,
        {GridCommand::CopyImages, kGridMenuCopyImages},
        {GridCommand::MoveImages, kGridMenuMoveImages},
        {GridCommand::RemoveOrDelete, kGridMenuDeleteImages},
        {GridCommand::CompareImages, kGridMenuCompareImages},
        {GridCommand::PrefixImages, kGridMenuPrefixImages},
        kSeparator,
        {GridCommand::SelectAll, kGridMenuSelectAllImages},
        kSeparator,
        {GridCommand::Password, kGridMenuPassword},
        kSeparator,
        {GridCommand::StartAsPresentation, kGridMenuStartAsPresentation},
        kSeparator,
    };
    if (!folderWindow) {
        rows.push_back({GridCommand::OpenNewFolder, kGridMenuOpenNewFolder});
        rows.push_back({GridCommand::CreateAndOpenSubfolder, kGridMenuCreateAndOpenSubfolder});
    }
    rows.push_back({GridCommand::UpdateFolder, kGridMenuUpdateFolder});
    return rows;
}

} // namespace

bool gridCommandEnabled(GridCommand command, std::size_t selectedCount, bool folderWindow) {
    switch (command) {
    case GridCommand::RemoveOrDelete:
    case GridCommand::CopyImages:
    case GridCommand::MoveImages:
    case GridCommand::PrefixImages:
        return selectedCount > 0;
    case GridCommand::ImageProperties:
        return selectedCount == 1 && !folderWindow;
    case GridCommand::ViewImage:
    case GridCommand::EditImage:
    case GridCommand::RenameImage:
    case GridCommand::UpdateImage:
    case GridCommand::ImageInformation:
        return selectedCount == 1;
    case GridCommand::CompareImages:
        return selectedCount == 2;
    default:
        return true;
    }
}

std::vector<GridMenuEntry> gridContextMenu(const GridMenuContext& context) {
    const std::vector<Row> rows =
        context.showMode ? showModeRows() : browserModeRows(context.folderWindow);
    std::vector<GridMenuEntry> menu;
    menu.reserve(rows.size());
    for (const Row& row : rows) {
        if (row.command == GridCommand::None) {
            menu.push_back({});
            continue;
        }
        menu.push_back(
            {row.command, std::string(textIn(row.textId, context.language)),
             gridCommandEnabled(row.command, context.selectedCount, context.folderWindow)});
    }
    return menu;
}

} // namespace quillet
