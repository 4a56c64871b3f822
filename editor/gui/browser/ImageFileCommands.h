// The browser's image file commands in the main window: Edit (126), Rename (116), Update (129),
// Information (115), Copy (112), Move (113), Delete (131, also the Delete key), Prefix (133) in
// the Image menu, the grid's context menu and the keys, and the two settings Graphic Editor
// (32774) and Image Recycle Bin (32827). They act on the grid's selection in browser mode and
// keep the grid in step: renamed items take their new paths, deleted and moved files leave it.
#pragma once

#include "editor/gui/browser/ImageFileActions.h"
#include "editor/gui/browser/ViewerFileCommands.h"

namespace quillet {

class CMainFrame;
class CQuilletApp;

void registerImageFileCommands(CMainFrame& frame, CQuilletApp& app, ImageFileWindows windows = {});

// The same actions for the viewer's and the compare window's context menus, on one file each.
// The settings (graphic editor, recycle folder) are read when an action runs.
ViewerFileCommands viewerFileCommands(platform::SettingsStore& settings,
                                      ImageFileWindows windows = {});

} // namespace quillet
