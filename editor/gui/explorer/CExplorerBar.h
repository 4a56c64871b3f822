// The explorer bar: a dock window "Explorer" with the folder tree above the file list of the
// tree's folder, the user's way to choose the folder the main window shows. A folder the user
// chooses in the tree is announced by folderChosen; a folder the program selects never is.
#pragma once

#include "editor/browser/ExplorerRules.h"

#include <QDockWidget>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QFileSystemModel;
class QIdentityProxyModel;
class QMenu;
class QModelIndex;
class QTreeView;

namespace quillet {

// What the program around the bar does for the commands of its menus. A command whose service
// is empty is shown disabled.
struct ExplorerServices {
    // Open the folder in a folder window of its own (tree command 135).
    std::function<void(const QString& folder)> openInExternalWindow;
    // Create a sub-folder of the folder and open it in a folder window of its own (134).
    std::function<void(const QString& parentFolder)> createAndOpenInExternalWindow;
    // The create-folder dialog below the parent folder: the new folder, nullopt on Cancel
    // (148, 141).
    std::function<std::optional<QString>(QWidget* parent, const QString& parentFolder)>
        createFolder;
    // Start the folder as a presentation (tree command 130).
    std::function<void(const QString& folder)> startFolderPresentation;
    // Start the main window's current folder as a presentation (file list command 130).
    std::function<void()> startCurrentFolderPresentation;
};

class CExplorerBar : public QDockWidget {
    Q_OBJECT
public:
    explicit CExplorerBar(QWidget* parent = nullptr);
    ~CExplorerBar() override;

    // Set by the program: selects the folder in the tree and shows its files. Never emits
    // folderChosen. An empty path changes nothing.
    void setFolder(const QString& path);
    // The tree's selected folder, or empty.
    QString folder() const;
    // The folder under the last right-click in the tree, or empty.
    QString clickedFolder() const { return clickedFolder_; }
    // Reloads the tree and selects its folder again (the "aktualisieren" command).
    void refresh();

    // In show mode the commands that would change the main window's folder are disabled.
    void setShowMode(bool showMode);
    bool showMode() const { return showMode_; }
    void setServices(ExplorerServices services);

    // The menus as the right mouse button opens them (for the program's tests and tools).
    std::unique_ptr<QMenu> makeFolderTreeMenu();
    std::unique_ptr<QMenu> makeFileListMenu();
    // Runs a command of the menus on the clicked folder, as choosing it there does.
    void runCommand(ExplorerCommand command);

    QTreeView* folderTree() const { return tree_; }
    QTreeView* fileList() const { return list_; }

signals:
    // The user chose a folder in the tree (or "Ordner im Hauptfenster öffnen").
    void folderChosen(const QString& path);

private:
    void buildTreeModel();
    void buildListModel();
    void expandHome();
    bool selectQuietly(const QString& path);
    void treeSelectionChanged(const QModelIndex& current);
    void showFilesOf(const QString& folder);
    void treeMenuRequested(const QPoint& position);
    void listMenuRequested(const QPoint& position);
    std::unique_ptr<QMenu> makeMenu(std::span<const ExplorerMenuItem> items);
    ExplorerAvailability availability() const;
    void createSubfolder(bool openInMainWindow);

    QTreeView* tree_ = nullptr;
    QTreeView* list_ = nullptr;
    QFileSystemModel* treeModel_ = nullptr;
    QFileSystemModel* listModel_ = nullptr;
    QIdentityProxyModel* listColumns_ = nullptr;
    ExplorerSelection selection_;
    ExplorerServices services_;
    QString clickedFolder_;
    QString listFolder_;
    bool showMode_ = false;
};

} // namespace quillet
