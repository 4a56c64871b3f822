/*
 * Maps menu items to their file commands and shows the context menu shared by the viewer and the
 * compare window. The pick comes either from a test's chooser or from a popup menu, where each
 * action carries its item as data. In both cases the pick is accepted only when it matches an
 * enabled entry.
 */
#include "editor/gui/browser/ViewerMenu.h"

#include "platform/qt/QtStrings.h"

#include <QAction>
#include <QMenu>

namespace quillet {

const ViewerFileCommands::Command* viewerFileCommand(const ViewerFileCommands& files,
                                                     ViewerMenuItem item) {
    switch (item) {
    case ViewerMenuItem::Edit:
        return &files.edit;
    case ViewerMenuItem::Rename:
        return &files.rename;
    case ViewerMenuItem::Information:
        return &files.information;
    case ViewerMenuItem::Copy:
        return &files.copy;
    case ViewerMenuItem::Move:
        return &files.move;
    case ViewerMenuItem::Delete:
        return &files.remove;
    // Items that are no file command, such as separators, view, update and close, get nullptr.
    default:
        return nullptr;
    }
}

std::optional<ViewerMenuItem> pickViewerMenuItem(QWidget* parent,
                                                 const std::vector<ViewerMenuEntry>& entries,
                                                 QPoint globalPoint,
                                                 const ViewerMenuChooser& chooser) {
    std::optional<ViewerMenuItem> picked;
    if (chooser) {
        picked = chooser(entries);
    } else {
        QMenu popup(parent);
        for (const ViewerMenuEntry& entry : entries) {
            if (entry.item == ViewerMenuItem::Separator) {
                popup.addSeparator();
                continue;
            }
            QAction* action = popup.addAction(platform::qs(entry.text));
            action->setEnabled(entry.enabled);
            // The item is stored as an int so that the chosen action can be cast back to a menu
            // item below.
            action->setData(static_cast<int>(entry.item));
        }
        // exec returns null when the menu is dismissed, which leaves picked empty.
        if (const QAction* action = popup.exec(globalPoint))
            picked = static_cast<ViewerMenuItem>(action->data().toInt());
    }
    if (!picked) return std::nullopt;
    // This check also covers the chooser's pick, so a disabled or unlisted item is refused there
    // too.
    for (const ViewerMenuEntry& entry : entries)
        if (entry.item == *picked && entry.enabled) return picked;
    return std::nullopt;
}

} // namespace quillet
