// The explorer bar on the offscreen platform: what the tree and the file list show, that only
// the user's choice of a folder is announced, and what its context menus offer and do.
#include "editor/gui/commands/CommandActions.h"
#include "editor/gui/explorer/CExplorerBar.h"
#include "editor/gui/explorer/ExplorerFileListModel.h"
#include "tests/editor/gui/GuiTests.h"
#include "tests/editor/gui/TableTexts.h"
#include "tests/editor/gui/WindowChecks.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileSystemModel>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

#include <filesystem>

using namespace quillet;
using namespace quillet::gui_tests;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Goes through std::string, so the QString matches the path the filesystem calls created.
QString qpath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// The names a view shows below an index of its model, in its order.
QStringList namesBelow(const QAbstractItemModel* model, const QModelIndex& parent) {
    QStringList names;
    // Only column 0 with the default display role is read, and rowCount is asked again on each
    // pass, so QTRY can poll a model that is still filling in the background.
    for (int row = 0; row < model->rowCount(parent); ++row)
        names << model->index(row, 0, parent).data().toString();
    return names;
}

QModelIndex treeIndex(CExplorerBar& bar, const QString& path) {
    // The cast relies on the tree's model being a QFileSystemModel; index(path) is invalid for a
    // path the model has not loaded yet.
    return static_cast<QFileSystemModel*>(bar.folderTree()->model())->index(path);
}

// Clicks the folder in the tree as the user does, once it is on the screen.
void clickFolder(CExplorerBar& bar, const QString& path) {
    QTreeView* tree = bar.folderTree();
    const QModelIndex index = treeIndex(bar, path);
    QVERIFY(index.isValid());
    tree->scrollTo(index);
    // visualRect stays invalid until the row is laid out after scrollTo, so the click waits here
    // for a real position on the screen.
    QTRY_VERIFY(tree->visualRect(index).isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
}

// Right-clicks the folder and chooses the menu's command with the keyboard; the enabled state of
// every command of the open menu comes back, by id. As on the desktop, the button's press reaches
// the tree first and the menu opens after it.
QMap<int, bool> chooseFromFolderMenu(CExplorerBar& bar, const QString& path, int command) {
    // Maps each non-separator action's data() id to its enabled state; if no menu opens, the map
    // comes back empty.
    QMap<int, bool> enabled;
    QTreeView* tree = bar.folderTree();
    const QModelIndex index = treeIndex(bar, path);
    tree->scrollTo(index);
    const QPoint where = tree->visualRect(index).center();
    // The handler records every state before any key goes in and makes the wanted action active,
    // so Return triggers it; command 0 matches no id and closes the menu with Escape.
    whenModalOpens([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        if (!menu) return;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            enabled[action->data().toInt()] = action->isEnabled();
            if (action->data().toInt() == command) menu->setActiveAction(action);
        }
        QTest::keyClick(menu, command ? Qt::Key_Return : Qt::Key_Escape);
    });
    // The press goes first so the tree sees the button before the context-menu event, and the
    // release comes after, completing the click the way a desktop delivers it.
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, where);
    // The event carries the same point twice, once in viewport coordinates and once mapped to
    // global coordinates, and sendEvent delivers it at once.
    QContextMenuEvent event(QContextMenuEvent::Mouse, where, tree->viewport()->mapToGlobal(where));
    QApplication::sendEvent(tree->viewport(), &event);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, where);
    return enabled;
}

// The program around the bar: its state and the commands the main window would register.
struct Commands {
    // actions is declared last and built from registry, which C++ initialises before it because
    // members follow declaration order. registry's lambda reads state through this, so a slot that
    // changes state.showMode changes what the registry reports next.
    explicit Commands(QWidget* window) : actions(registry, window) {}
    CommandState state;
    CommandRegistry registry{[this] { return state; }};
    CommandActions actions;
};

} // namespace

// init makes a fresh temporary tree before each slot and cleanup removes it, so a folder one slot
// creates never shows up in another.
class ExplorerBarTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDir> dir_;
    QString root_;

private slots:
    void init() {
        dir_ = std::make_unique<TempDir>();
        // The dot-named folder and file are there so the views can be checked to leave them out;
        // create_directories also makes Photos along with Photos/2024.
        for (const char* folder : {"Photos", "Trips", ".hidden", "Photos/2024"})
            std::filesystem::create_directories(dir_->path() / folder);
        writeFile(dir_->path() / "a.jpg", "picture");
        writeFile(dir_->path() / ".b.jpg", "hidden picture");
        // root_ is the Qt form of the temporary folder and the prefix of every path the slots
        // compare.
        root_ = qpath(dir_->path());
    }
    void cleanup() { dir_.reset(); }

    void theTreeListsFoldersOnlyAndTheListTheFolderWithoutHiddenEntries() {
        QMainWindow frame;
        auto* bar = new CExplorerBar(&frame);
        frame.addDockWidget(Qt::LeftDockWidgetArea, bar);
        frame.resize(420, 640);
        frame.show();
        bar->setFolder(root_);
        QCOMPARE(bar->folder(), root_);
        QTreeView* tree = bar->folderTree();
        const QModelIndex folder = treeIndex(*bar, root_);
        tree->expand(folder);
        // Only Photos and Trips appear below the root: a.jpg is a file and .hidden is hidden. QTRY
        // waits because the file system model reads in the background.
        QTRY_COMPARE(namesBelow(tree->model(), folder), (QStringList{"Photos", "Trips"}));
        QTreeView* list = bar->fileList();
        // The list puts the two folders first, then a.jpg, and leaves out both .hidden and .b.jpg.
        QTRY_COMPARE(namesBelow(list->model(), list->rootIndex()),
                     (QStringList{"Photos", "Trips", "a.jpg"}));
        QCOMPARE(list->model()->headerData(3, Qt::Horizontal).toString(),
                 tableText(kExplorerColumnModified));
        // The name column starts at a fixed 120 pixels.
        QCOMPARE(list->columnWidth(0), 120);
        // The whole file system hangs below "/", read as it is opened.
        QTRY_VERIFY(namesBelow(tree->model(), treeIndex(*bar, "/")).contains("usr"));
        // ... and the selected folder stays in sight while the folders above it arrive.
        QTRY_VERIFY(
            tree->viewport()->rect().contains(tree->visualRect(treeIndex(*bar, root_)).center()));
        savePictureWhenAsked(&frame, "explorer-bar");
    }

    void theHomeFolderIsExpanded() {
        CExplorerBar bar;
        // The bar has been neither shown nor given a folder, yet the home folder's node is already
        // expanded.
        QVERIFY(bar.folderTree()->isExpanded(treeIndex(bar, QDir::homePath())));
    }

    void theProgramsSelectionIsNeverAnnouncedTheUsersIs() {
        QMainWindow frame;
        auto* bar = new CExplorerBar(&frame);
        frame.addDockWidget(Qt::LeftDockWidgetArea, bar);
        frame.resize(700, 700);
        frame.show();
        QSignalSpy chosen(bar, &CExplorerBar::folderChosen);

        // Selecting a child, a grandchild and then the parent from code emits nothing; the spy
        // counts only choices the user makes in the tree.
        bar->setFolder(root_ + "/Photos");
        bar->setFolder(root_ + "/Photos/2024");
        bar->setFolder(root_);
        QCOMPARE(bar->folder(), root_);
        bar->folderTree()->expand(treeIndex(*bar, root_));

        clickFolder(*bar, root_ + "/Trips");
        // Exactly one emission, carrying the clicked path as its first argument.
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), root_ + "/Trips");
        clickFolder(*bar, root_ + "/Trips"); // the folder already chosen
        QCOMPARE(chosen.size(), 1);

        // Moving the selection from code to Photos stays silent, so the next click on Trips is a
        // change again and gets announced.
        bar->setFolder(root_ + "/Photos");
        QCOMPARE(chosen.size(), 1);
        clickFolder(*bar, root_ + "/Trips"); // back to the earlier folder: a change again
        QCOMPARE(chosen.size(), 2);
    }

    void aFolderOfTheMenuOpensElsewhereWhileTheSelectionStays() {
        QMainWindow frame;
        auto* bar = new CExplorerBar(&frame);
        frame.addDockWidget(Qt::LeftDockWidgetArea, bar);
        frame.resize(700, 700);
        frame.show();
        Commands commands(&frame);
        QStringList external;
        QStringList mainWindow;
        // Each handler notes the folder it was given, which shows which folder the menu passed to
        // the command.
        commands.registry.handleTarget(CommandId::OpenFolderInExternalWindow,
                                       [&](const CommandTarget& target) {
                                           external << QString::fromStdString(target.folder);
                                       });
        commands.registry.handleTarget(CommandId::OpenNewFolder, [&](const CommandTarget& target) {
            mainWindow << QString::fromStdString(target.folder);
        });
        bar->setCommands(&commands.actions);
        bar->setFolder(root_ + "/Photos");
        bar->folderTree()->expand(treeIndex(*bar, root_));
        // Waits until Trips is laid out in the tree, because chooseFromFolderMenu right-clicks at
        // its visual rectangle.
        QTRY_VERIFY(bar->folderTree()->visualRect(treeIndex(*bar, root_ + "/Trips")).isValid());
        QSignalSpy chosen(bar, &CExplorerBar::folderChosen);

        // Choosing 135 reaches the external-window handler with Trips, and clickedFolder names
        // Trips, while folder() and the spy show the selection left unchanged.
        chooseFromFolderMenu(*bar, root_ + "/Trips", 135);
        QCOMPARE(external, QStringList{root_ + "/Trips"});
        QCOMPARE(bar->clickedFolder(), root_ + "/Trips");
        QCOMPARE(bar->folder(), root_ + "/Photos");
        QCOMPARE(chosen.size(), 0);

        // In the main window: the main window's command on the clicked folder.
        chooseFromFolderMenu(*bar, root_ + "/Trips", 146);
        QCOMPARE(mainWindow, QStringList{root_ + "/Trips"});
        QCOMPARE(chosen.size(), 0);
    }

    void aNewSubfolderGoesBelowTheFolderTheMenuWasOpenedOn() {
        QMainWindow frame;
        auto* bar = new CExplorerBar(&frame);
        frame.addDockWidget(Qt::LeftDockWidgetArea, bar);
        frame.resize(700, 700);
        frame.show();
        Commands commands(&frame);
        QStringList parents;
        commands.registry.handleTarget(
            CommandId::CreateAndOpenSubfolder,
            [&](const CommandTarget& target) { parents << QString::fromStdString(target.folder); });
        ExplorerServices services;
        // Makes parent/New and returns it, or nothing when mkpath fails; mkpath also returns true
        // for a folder that already exists.
        services.createFolder = [](QWidget*, const QString& parent) -> std::optional<QString> {
            const QString made = parent + "/New";
            return QDir().mkpath(made) ? std::optional<QString>(made) : std::nullopt;
        };
        bar->setServices(services);
        bar->setCommands(&commands.actions);
        bar->setFolder(root_ + "/Photos");
        bar->folderTree()->expand(treeIndex(*bar, root_));
        QTRY_VERIFY(bar->folderTree()->visualRect(treeIndex(*bar, root_ + "/Trips")).isValid());
        QSignalSpy chosen(bar, &CExplorerBar::folderChosen);

        // Created and opened in the main window: the main window's command, below Trips.
        chooseFromFolderMenu(*bar, root_ + "/Trips", 148);
        // Choosing 148 reaches the registered handler with Trips as the target folder.
        QCOMPARE(parents, QStringList{root_ + "/Trips"});

        // Only created: the bar's own command, with its dialog; the tree shows it, nothing is
        // announced and the selection stays.
        chooseFromFolderMenu(*bar, root_ + "/Trips", 141);
        // Choosing 141 makes the folder through the service on disk, but it neither emits
        // folderChosen nor moves the selection away from Photos.
        QVERIFY(QFileInfo(root_ + "/Trips/New").isDir());
        QCOMPARE(chosen.size(), 0);
        QCOMPARE(bar->folder(), root_ + "/Photos");
    }

    void commandsOfTheMenusFollowTheModeAndWhatTheProgramOffers() {
        QMainWindow frame;
        auto* bar = new CExplorerBar(&frame);
        frame.addDockWidget(Qt::LeftDockWidgetArea, bar);
        frame.resize(700, 700);
        frame.show();
        Commands commands(&frame);
        bar->setCommands(&commands.actions);
        bar->setFolder(root_);
        bar->folderTree()->expand(treeIndex(*bar, root_));
        QTRY_VERIFY(bar->folderTree()->visualRect(treeIndex(*bar, root_ + "/Trips")).isValid());
        using Enabled = QMap<int, bool>;

        // Nothing registered by the main window: only the bar's own refresh is there.
        QCOMPARE(chooseFromFolderMenu(*bar, root_ + "/Trips", 0), (Enabled{{135, false},
                                                                           {146, false},
                                                                           {134, false},
                                                                           {148, false},
                                                                           {141, false},
                                                                           {143, false},
                                                                           {40101, true}}));
        // Closing the menu with Escape (command 0) leaves the selection where it was.
        QCOMPARE(bar->folder(), root_);

        // Registering these six handlers, setting a service and turning on show mode switches the
        // menu from the first map of states to the second.
        for (const CommandId id :
             {CommandId::OpenFolderInExternalWindow, CommandId::OpenNewFolder,
              CommandId::CreateAndOpenInExternalWindow, CommandId::CreateAndOpenSubfolder,
              CommandId::PresentClickedFolder, CommandId::StartAsPresentation})
            commands.registry.handle(id, [] {});
        ExplorerServices all;
        // This service never makes a folder; no creation is chosen in this slot, so it is never
        // asked to.
        all.createFolder = [](QWidget*, const QString&) { return std::optional<QString>(); };
        bar->setServices(all);
        commands.state.showMode = true;
        QCOMPARE(chooseFromFolderMenu(*bar, root_ + "/Trips", 0), (Enabled{{135, true},
                                                                           {146, false},
                                                                           {134, true},
                                                                           {148, false},
                                                                           {141, true},
                                                                           {143, false},
                                                                           {40101, true}}));

        commands.state.showMode = false;
        // Show mode is off again; only the enabled, non-separator actions of the list menu are
        // compared, by text and in menu order.
        const auto listMenu = bar->makeFileListMenu();
        QStringList texts;
        for (QAction* action : listMenu->actions())
            if (!action->isSeparator() && action->isEnabled()) texts << action->text();
        QCOMPARE(texts, (QStringList{tableText(kExplorerMenuStartAsPresentation),
                                     tableText(kExplorerMenuUpdate)}));
    }

    // The file list takes a folder whole, in the grid's name order with the folders first, and
    // a folder chosen while another is still being read is the one it shows.
    void theFileListShowsTheChosenFolderInTheGridsOrder() {
        // Names differing in case and a leading underscore fix the expected order, and the symlink
        // points at a file that is never created.
        const std::filesystem::path order = dir_->path() / "order";
        for (const char* name : {"b.jpg", "A.jpg", "_x.jpg", "a.jpg", "Z.png"})
            writeFile(order / name, "1234");
        std::filesystem::create_directories(order / "sub");
        std::filesystem::create_symlink(order / "gone.jpg", order / "dangling.jpg");
        const std::filesystem::path many = dir_->path() / "many";
        // A folder of 3000 files is asked for first and then overtaken by a second setFolder,
        // which tests that a stale listing is dropped.
        for (int i = 0; i < 3000; ++i)
            writeFile(many / ("p" + std::to_string(i) + ".jpg"), "x");

        ExplorerFileListModel model;
        QSignalSpy loaded(&model, &ExplorerFileListModel::folderLoaded);
        model.setFolder(qpath(many));
        model.setFolder(qpath(order)); // before the large one has arrived
        QTRY_VERIFY(model.loaded());
        // The order puts the folder first, then A before a, then b and Z, with _x last;
        // dangling.jpg, whose target does not exist, is not listed.
        QCOMPARE(namesBelow(&model, {}),
                 (QStringList{"sub", "A.jpg", "a.jpg", "b.jpg", "Z.png", "_x.jpg"}));
        QVERIFY(model.isDir(model.index(0, 0)));
        QCOMPARE(model.filePath(model.index(1, 0)), qpath(order / "A.jpg"));
        // A file gets a size text, and the folder's type text is non-empty and differs from the
        // file's.
        QVERIFY(!model.index(1, ExplorerFileListModel::Size).data().toString().isEmpty());
        QVERIFY(!model.index(0, ExplorerFileListModel::Type).data().toString().isEmpty());
        QVERIFY(model.index(0, ExplorerFileListModel::Type).data() !=
                model.index(1, ExplorerFileListModel::Type).data());
        // The large folder's listing, still on its way, never replaces the chosen one.
        QTest::qWait(300);
        QCOMPARE(model.rowCount(), 6);
        QCOMPARE(loaded.count(), 1);

        // Sorted by size, largest first: the folder stays on top.
        writeFile(order / "b.jpg", "a larger file");
        model.setFolder(qpath(order));
        QTRY_VERIFY(model.loaded());
        model.sort(ExplorerFileListModel::Size, Qt::DescendingOrder);
        // Sorting by descending size still keeps the folder above the largest file.
        QCOMPARE(namesBelow(&model, {}).mid(0, 2), (QStringList{"sub", "b.jpg"}));
    }

    void updatingReadsTheTreeAgainAndKeepsItsFolderQuietly() {
        CExplorerBar bar;
        Commands commands(&bar);
        bar.setCommands(&commands.actions);
        bar.setFolder(root_ + "/Photos");
        QSignalSpy chosen(&bar, &CExplorerBar::folderChosen);
        std::filesystem::create_directories(dir_->path() / "Later");
        // The refresh reads the tree again: Later appears in sorted position, the selection stays
        // on Photos, the list shows Photos' 2024, and nothing is announced.
        bar.runCommand(CommandId::RefreshFolderTree);
        QCOMPARE(bar.folder(), root_ + "/Photos");
        const QModelIndex folder = treeIndex(bar, root_);
        bar.folderTree()->expand(folder);
        QTRY_COMPARE(namesBelow(bar.folderTree()->model(), folder),
                     (QStringList{"Later", "Photos", "Trips"}));
        QTRY_COMPARE(namesBelow(bar.fileList()->model(), bar.fileList()->rootIndex()),
                     QStringList{"2024"});
        QCOMPARE(chosen.size(), 0);
    }

    void everyControlHasANameAndTheBarItsTitle() {
        CExplorerBar bar;
        // The title is compared with a fixed string, not with a table text.
        QCOMPARE(bar.windowTitle(), QString("Explorer"));
        // On failure, the message lists the unnamed controls, joined with commas.
        QVERIFY2(unnamedControls(&bar).isEmpty(), qPrintable(unnamedControls(&bar).join(", ")));
        // Starting at the tree, the tab chain reaches the file list next.
        QCOMPARE(tabOrder(bar.folderTree(), {bar.folderTree(), bar.fileList()}),
                 (QList<QWidget*>{bar.folderTree(), bar.fileList()}));
    }
};

QUILLET_GUI_TEST(ExplorerBarTest)
#include "ExplorerBarTest.moc"
