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
class QMenu;
class QModelIndex;
class QTreeView;

namespace quillet {

class CommandActions;
class ExplorerFileListModel;

// What the program around the bar gives it for the commands the bar does itself.
struct ExplorerServices {
    // The create-folder dialog below the parent folder: the new folder, nullopt on Cancel
    // ("create a new sub folder", 141; without it that command stays disabled).
    std::function<std::optional<QString>(QWidget* parent, const QString& parentFolder)>
        createFolder;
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

    void setServices(ExplorerServices services);
    // The program's commands: the menus' items run through them, on the folder clicked in the
    // tree (the main window's folder from the file list); the bar registers its own there
    // (new sub folder, the two refreshes). Without them the menus offer nothing.
    void setCommands(CommandActions* commands);

    // The menus as the right mouse button opens them (for the program's tests and tools).
    std::unique_ptr<QMenu> makeFolderTreeMenu();
    std::unique_ptr<QMenu> makeFileListMenu();
    // Runs a command of the tree's menu on the clicked folder, as choosing it there does.
    void runCommand(CommandId command);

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
    void registerCommands();
    void createSubfolder(const QString& parentFolder);
    QString clickedOrSelected() const;

    QTreeView* tree_ = nullptr;
    QTreeView* list_ = nullptr;
    QFileSystemModel* treeModel_ = nullptr;
    ExplorerFileListModel* listModel_ = nullptr;
    ExplorerSelection selection_;
    ExplorerServices services_;
    CommandActions* commands_ = nullptr;
    QString clickedFolder_;
    QString listFolder_;
    bool followSelection_ = true; // the tree keeps its selection in sight until the user scrolls
    bool scrollQueued_ = false;
};

} // namespace quillet
