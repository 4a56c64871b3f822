/*
 * Lets the user pick a folder from a tree of the file system that shows only folders and drives,
 * and make a new folder inside the selected one through a small name dialog. The model fills the
 * tree on its own, so the constructor selects the start folder and keeps re-centring it as rows
 * load. This stops once the user scrolls, or expands or collapses a folder that is neither the
 * start nor one above it. Every change of the current row passes through selectionChanged, which
 * copies the path into the read-only field that selectedFolder and accept read back.
 */
#include "skinc/gui/FolderBrowserDialog.h"

#include "skinc/dialogs/FolderCreation.h"
#include "skinc/gui/DialogParts.h"

#include "platform/text/Paths.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>

namespace tessel::gui {

CreateFolderDialog::CreateFolderDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(uiText(kCreateNewFolderTitle));
    name_ = new QLineEdit(this);
    name_->setMinimumWidth(260);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    // buddyLabel ties the label to the name field, so screen readers announce the field by that
    // text.
    layout->addWidget(buddyLabel(uiText(kFolderName), name_, this));
    layout->addWidget(name_);
    layout->addWidget(buttons);
}

QString CreateFolderDialog::folderName() const {
    return name_->text();
}

FolderBrowserDialog::FolderBrowserDialog(const std::string& startFolder,
                                         platform::Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
    setWindowTitle(uiText(kBrowseFolderTitle));
    model_ = new QFileSystemModel(this);
    // AllDirs with NoDotAndDotDot hides plain files and the "." and ".." entries; Drives adds the
    // drive roots on platforms that have them.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // Rooting the model at the file system root lets any folder's index be looked up by its full
    // path, which select relies on.
    model_->setRootPath(QDir::rootPath());
    tree_ = new QTreeView(this);
    tree_->setModel(model_);
    // Column 0 holds the name; the size, type and date columns are hidden, leaving a plain folder
    // tree.
    for (int column = 1; column < model_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->header()->hide();
    tree_->setAccessibleName(uiText(kFolders));
    tree_->setMinimumSize(360, 380);
    path_ = new QLineEdit(this);
    path_->setReadOnly(true);
    create_ = new QPushButton(uiText(kCreateFolderButton), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(create_);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_);
    layout->addWidget(buddyLabel(uiText(kSelectedFolder), path_, this));
    layout->addWidget(path_);
    layout->addLayout(bottom);
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FolderBrowserDialog::selectionChanged);
    connect(create_, &QPushButton::clicked, this, &FolderBrowserDialog::createFolder);
    // A start folder that does not exist falls back to the home folder. cleanPath drops a trailing
    // slash and doubled separators so the string comparisons below match the model's cleaned
    // paths.
    start_ = QDir::cleanPath(platform::isExistingFolder(startFolder) ? qs(startFolder)
                                                                     : QDir::homePath());
    // The model reads the folders on its own thread: each folder above the start that arrives
    // adds rows above it, so the start is brought into view again until the user moves on.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        const QString loaded = QDir::cleanPath(path);
        // The added slash stops a sibling from passing for an ancestor: with start "/home/ab" and
        // loaded "/home/a", the prefix "/home/a/" does not match. With loaded "/", which already
        // ends in a slash, the prefix stays "/" rather than "//".
        if (start_ == loaded || start_.startsWith(loaded.endsWith('/') ? loaded : loaded + '/'))
            keepStartInView();
    });
    // Rows arrive and are sorted after each folder is read, which moves the start again.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { keepStartInView(); });
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { keepStartInView(); });
    // Once the user scrolls or opens a folder of their own, the view is theirs.
    connect(tree_->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { following_ = false; });
    auto userOpened = [this](const QModelIndex& index) {
        const QString path = QDir::cleanPath(model_->filePath(index));
        // Expanding or collapsing the start or a folder above it does not end following, so the
        // dialog's own expansion of the start in select is not taken for a move by the user.
        if (start_ != path && !start_.startsWith(path.endsWith('/') ? path : path + '/'))
            following_ = false;
    };
    connect(tree_, &QTreeView::expanded, this, userOpened);
    connect(tree_, &QTreeView::collapsed, this, userOpened);
    // Asking the model for the start's index begins loading the folders down to it; the handlers
    // connected above then keep re-centring it as those folders arrive.
    select(start_);
}

void FolderBrowserDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    keepStartInView(); // the view has its size only now
}

void FolderBrowserDialog::keepStartInView() {
    const QModelIndex index = tree_->currentIndex();
    // Re-centres only while following and only while the current row is still the start. Once the
    // user selects another folder, later loads no longer move the view.
    if (!following_ || !index.isValid() || QDir::cleanPath(model_->filePath(index)) != start_)
        return;
    tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void FolderBrowserDialog::select(const QString& path) {
    // A path the model cannot find gives an invalid index; the path field then becomes empty and
    // accept will not close the dialog.
    const QModelIndex index = model_->index(path);
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
    tree_->expand(index);
    selectionChanged();
}

void FolderBrowserDialog::selectionChanged() {
    const QModelIndex index = tree_->currentIndex();
    path_->setText(index.isValid() ? model_->filePath(index) : QString());
    // createFolderEnabled decides from the path text alone, so an empty selection is judged by the
    // same rule.
    create_->setEnabled(createFolderEnabled(ss(path_->text())));
}

std::string FolderBrowserDialog::selectedFolder() const {
    return ss(path_->text());
}

void FolderBrowserDialog::createFolder() {
    CreateFolderDialog dialog(this);
    // Cancelling the name dialog leaves everything unchanged.
    if (dialog.exec() != QDialog::Accepted) return;
    std::string error;
    // The new folder is made inside the folder now selected. On failure createFolderIn fills
    // error, which is shown as an error message, and the selection stays where it was.
    const auto created = createFolderIn(selectedFolder(), ss(dialog.folderName()), &error);
    if (!created) {
        prompter_.showMessage(error, platform::MessageKind::Error);
        return;
    }
    // On success the new folder becomes the current row and is expanded and centred.
    select(qs(*created));
}

void FolderBrowserDialog::accept() {
    // The path is refreshed from the current row first, so the returned folder matches that row.
    // With no valid row the path is empty and the dialog stays open.
    selectionChanged();
    if (!selectedFolder().empty()) QDialog::accept();
}

} // namespace tessel::gui
