// The windows of other areas that the main window's own commands open or follow, handed to the
// main window by the program. Each hook left empty leaves its command disabled, so the main
// window never depends on an area that is not there. A window whose command needs nothing of
// the main window registers that command itself (CMainFrame::commands()).
#pragma once

#include "platform/ui/Result.h"

#include <QString>

#include <functional>

class QDockWidget;
class QWidget;

namespace quillet {

class CMainFrame;
class CQuilletDoc;

struct FrameServices {
    // The help viewer on a page by name: "Tutorial" (index.htm), "Step by Step Tutorial..."
    // (stepbystep_tutorial.htm) and the help assistant's links.
    std::function<void(QWidget* parent, const QString& pageName)> openHelpPage;
    // "&Thumbnails..." (dialog 140): true when something changed (the grid is then rebuilt).
    std::function<bool(QWidget* parent)> thumbnailSettings;
    // "Slide Show &Settings..." (the settings sheet on a copy; true on OK).
    std::function<bool(QWidget* parent, CQuilletDoc& doc)> showSettings;
    // The settings wizard that names and saves a new show, run after "New Show".
    std::function<platform::Result(QWidget* parent, CQuilletDoc& doc)> settingsWizard;
    // The explorer bar: made once, docked left by the main window, which connects nothing
    // itself -- the hook connects the bar's folderChosen to CMainFrame::explorerFolderChosen.
    std::function<QDockWidget*(CMainFrame& frame)> createExplorerBar;
    // Sets the bar's folder without a folderChosen coming back.
    std::function<void(QDockWidget* bar, const QString& folder)> setExplorerFolder;
    // The bar's current folder.
    std::function<QString(QDockWidget* bar)> explorerFolder;
};

} // namespace quillet
