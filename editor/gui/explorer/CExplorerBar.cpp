#include "editor/gui/explorer/CExplorerBar.h"

#include "editor/gui/commands/CommandActions.h"
#include "editor/gui/common/QtText.h"
#include "editor/gui/explorer/ExplorerFileListModel.h"

#include <QAction>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

namespace quillet {

namespace {

QDir::Filters filtersFor(const ExplorerListing& listing) {
    // No QDir::Hidden: names beginning with a dot stay out, as explorerLists says.
    QDir::Filters filters = QDir::AllDirs | QDir::NoDotAndDotDot;
    if (listing.files) filters |= QDir::Files;
    return filters;
}

constexpr int kTreeHeight = 240;
constexpr int kTreeMinimumHeight = 120;
constexpr int kColumnWidths[] = {120, 50, 50, 50};

// The right button only opens the tree's menu. The view itself would make the folder under it
// the current one on the press, before the menu opens: that counts as the user's choice and
// opens the folder in the main window.
class RightButtonOpensMenuOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

CExplorerBar::CExplorerBar(QWidget* parent) : QDockWidget(qtext(kExplorerTitle), parent) {
    setObjectName(QStringLiteral("ExplorerBar"));
    setAccessibleName(qtext(kExplorerTitle));

    tree_ = new QTreeView;
    tree_->setAccessibleName(qtext(kExplorerFolderTree));
    tree_->setHeaderHidden(true);
    tree_->setMinimumHeight(kTreeMinimumHeight);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->viewport()->installEventFilter(new RightButtonOpensMenuOnly(tree_));

    list_ = new QTreeView;
    list_->setAccessibleName(qtext(kExplorerFileList));
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setUniformRowHeights(true);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(tree_);
    splitter->addWidget(list_);
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kTreeHeight, kTreeHeight});
    setWidget(splitter);

    buildTreeModel();
    buildListModel();
    expandHome();
    // actionTriggered comes from the user's scrolling only, never from scrollTo.
    connect(tree_->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { followSelection_ = false; });

    connect(tree_, &QWidget::customContextMenuRequested, this, &CExplorerBar::treeMenuRequested);
    connect(list_, &QWidget::customContextMenuRequested, this, &CExplorerBar::listMenuRequested);
    // A folder opened in the file list is chosen in the tree, as the user would do there.
    connect(list_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        const QString path = listModel_->filePath(index);
        if (!listModel_->isDir(index)) return;
        const QModelIndex inTree = treeModel_->index(path);
        if (inTree.isValid()) tree_->setCurrentIndex(inTree);
    });
}

CExplorerBar::~CExplorerBar() = default;

void CExplorerBar::buildTreeModel() {
    auto* model = new QFileSystemModel(this);
    model->setReadOnly(true);
    model->setFilter(filtersFor(kFolderTreeListing));
    model->setRootPath(QDir::rootPath());
    QItemSelectionModel* oldSelection = tree_->selectionModel();
    tree_->setModel(model);
    if (oldSelection) oldSelection->deleteLater(); // the view leaves the old one to its owner
    for (int column = 1; column < model->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->setSortingEnabled(true);
    tree_->sortByColumn(0, Qt::AscendingOrder);
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { treeSelectionChanged(current); });
    // Folders are read in the background and sorted later; rows that arrive above the selected
    // folder would push it out of sight, so it is brought back after each batch, until the user
    // scrolls the tree himself.
    const auto keepSelectionInSight = [this] {
        if (!followSelection_ || scrollQueued_) return;
        scrollQueued_ = true;
        // After the model has sorted what it read (its sort waits for the event loop too).
        QTimer::singleShot(0, tree_, [this] {
            scrollQueued_ = false;
            if (followSelection_)
                tree_->scrollTo(tree_->currentIndex(), QAbstractItemView::PositionAtCenter);
        });
    };
    connect(model, &QFileSystemModel::directoryLoaded, this, keepSelectionInSight);
    connect(model, &QAbstractItemModel::rowsInserted, this, keepSelectionInSight);
    connect(model, &QAbstractItemModel::layoutChanged, this, keepSelectionInSight);
    if (treeModel_) treeModel_->deleteLater();
    treeModel_ = model;
}

void CExplorerBar::buildListModel() {
    // Our own model, not a file system model: that one takes a large folder's files into the
    // window's thread a batch at a time and sorts everything again after each batch, which
    // holds the window for seconds with tens of thousands of photographs.
    auto* model = new ExplorerFileListModel(this);
    QItemSelectionModel* oldSelection = list_->selectionModel();
    list_->setModel(model);
    if (oldSelection) oldSelection->deleteLater();
    list_->setSortingEnabled(true);
    list_->sortByColumn(0, Qt::AscendingOrder);
    for (int column = 0; column < 4; ++column)
        list_->setColumnWidth(column, kColumnWidths[column]);
    list_->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (listModel_) listModel_->deleteLater();
    listModel_ = model;
    const QString folder = listFolder_;
    listFolder_.clear();
    showFilesOf(folder);
}

void CExplorerBar::expandHome() {
    QModelIndex index = treeModel_->index(QDir::homePath());
    QList<QModelIndex> chain;
    for (; index.isValid(); index = index.parent())
        chain.prepend(index);
    for (const QModelIndex& folder : chain)
        tree_->expand(folder);
}

void CExplorerBar::setFolder(const QString& path) {
    if (path.isEmpty()) return;
    selectQuietly(path);
}

QString CExplorerBar::folder() const {
    const QModelIndex current = tree_->currentIndex();
    return current.isValid() ? treeModel_->filePath(current) : QString();
}

bool CExplorerBar::selectQuietly(const QString& path) {
    const QModelIndex index = treeModel_->index(QDir::cleanPath(path));
    selection_.beginProgramChange();
    // A folder the tree does not list (a hidden one) leaves no selection behind, so that a later
    // click on the folder selected before still counts as a change.
    tree_->setCurrentIndex(index);
    if (index.isValid()) tree_->scrollTo(index);
    followSelection_ = true;
    selection_.endProgramChange();
    showFilesOf(index.isValid() ? treeModel_->filePath(index) : QDir::cleanPath(path));
    return index.isValid();
}

void CExplorerBar::treeSelectionChanged(const QModelIndex& current) {
    followSelection_ = true; // the folder chosen now is the one to keep in sight
    const QString path = current.isValid() ? treeModel_->filePath(current) : QString();
    showFilesOf(path);
    if (selection_.selectionChanged(path.toStdString()) && !path.isEmpty()) emit folderChosen(path);
}

void CExplorerBar::showFilesOf(const QString& folder) {
    if (folder == listFolder_) return;
    listFolder_ = folder;
    // Without a folder the list shows the file system's root.
    listModel_->setFolder(folder.isEmpty() ? QDir::rootPath() : folder);
}

void CExplorerBar::refresh() {
    const QString selected = folder();
    buildTreeModel();
    expandHome();
    setFolder(selected);
    listFolder_ = selected;
    buildListModel();
}

void CExplorerBar::setServices(ExplorerServices services) {
    services_ = std::move(services);
    if (commands_) registerCommands();
}

void CExplorerBar::setCommands(CommandActions* commands) {
    commands_ = commands;
    if (commands_) registerCommands();
}

void CExplorerBar::registerCommands() {
    CommandRegistry& registry = commands_->registry();
    if (services_.createFolder)
        registry.handleTarget(CommandId::CreateSubfolder, [this](const CommandTarget& target) {
            createSubfolder(QString::fromStdString(target.folder));
        });
    registry.handle(CommandId::RefreshFolderTree, [this] { refresh(); });
    registry.handle(CommandId::RefreshFileList, [this] {
        // The files of the tree's folder, read again.
        listFolder_ = folder();
        buildListModel();
    });
}

std::unique_ptr<QMenu> CExplorerBar::makeMenu(std::span<const ExplorerMenuItem> items) {
    if (!commands_) return std::make_unique<QMenu>(this);
    commands_->update();
    std::vector<ContextMenuItem> layout;
    for (const ExplorerMenuItem& item : items)
        layout.push_back({item.command, qtext(item.text), item.separatorBefore});
    return commands_->contextMenu(layout, QStringLiteral("explorerCommand"), this);
}

std::unique_ptr<QMenu> CExplorerBar::makeFolderTreeMenu() {
    return makeMenu(folderTreeMenu());
}

std::unique_ptr<QMenu> CExplorerBar::makeFileListMenu() {
    return makeMenu(fileListMenu());
}

QString CExplorerBar::clickedOrSelected() const {
    return clickedFolder_.isEmpty() ? folder() : clickedFolder_;
}

void CExplorerBar::treeMenuRequested(const QPoint& position) {
    const QString remembered = folder();
    const QModelIndex under = tree_->indexAt(position);
    // The folder under the mouse shows as selected while the menu is open, without counting as
    // a choice; afterwards the selection goes back.
    selection_.setMenuActive(true);
    if (under.isValid()) tree_->setCurrentIndex(under);
    clickedFolder_ = under.isValid() ? treeModel_->filePath(under) : remembered;
    auto menu = makeFolderTreeMenu();
    QAction* chosen = menu->exec(tree_->viewport()->mapToGlobal(position));
    if (!remembered.isEmpty()) {
        const QModelIndex back = treeModel_->index(remembered);
        if (back.isValid()) tree_->setCurrentIndex(back);
    }
    selection_.setMenuActive(false);
    if (chosen && chosen->isEnabled()) runCommand(static_cast<CommandId>(chosen->data().toInt()));
}

void CExplorerBar::listMenuRequested(const QPoint& position) {
    auto menu = makeFileListMenu();
    QAction* chosen = menu->exec(list_->viewport()->mapToGlobal(position));
    // The file list's items work on the main window's folder and the tree's.
    if (commands_) commands_->runChosen(chosen);
}

void CExplorerBar::runCommand(CommandId command) {
    if (!commands_) return;
    const QString clicked = clickedOrSelected();
    if (clicked.isEmpty()) return;
    commands_->registry().run(command, {clicked.toStdString()});
}

void CExplorerBar::createSubfolder(const QString& parentFolder) {
    // The new folder goes below the folder the menu was opened on.
    if (parentFolder.isEmpty()) return;
    if (services_.createFolder(this, parentFolder)) refresh();
}

} // namespace quillet
