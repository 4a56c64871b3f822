// The context menu the viewer and the compare window share: which file command stands behind
// an item, and the menu popped up (or an item picked by a test's chooser).
#pragma once

#include "editor/browser/ViewerRules.h"
#include "editor/gui/browser/ViewerFileCommands.h"

#include <QPoint>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace quillet {

using ViewerMenuChooser =
    std::function<std::optional<ViewerMenuItem>(const std::vector<ViewerMenuEntry>&)>;

// The file command of a menu item (edit, rename, information, copy, move, delete); nullptr for
// the items that are no file command (view, update, close, the separators).
const ViewerFileCommands::Command* viewerFileCommand(const ViewerFileCommands& files,
                                                     ViewerMenuItem item);

// The menu at a global point, or the chooser's pick when one is given: the item picked, only
// when it is enabled.
std::optional<ViewerMenuItem> pickViewerMenuItem(QWidget* parent,
                                                 const std::vector<ViewerMenuEntry>& entries,
                                                 QPoint globalPoint,
                                                 const ViewerMenuChooser& chooser);

} // namespace quillet
