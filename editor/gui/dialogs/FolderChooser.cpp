/*
 * Provides two dialogs: a folder tree over a file system model with a read-only field showing the
 * current path, and a small dialog that asks for a new folder's name. chooseFolder runs the tree
 * and returns its folder. askCreateFolder runs the name dialog in Create mode, where accepting
 * makes the folder and the dialog stays open on failure. The tree's create button uses NameOnly
 * mode instead, makes the folder itself and selects it. The tree follows the selected folder as
 * rows load, until the user clicks, scrolls, types or presses the scrollbar.
 */
#include "editor/gui/dialogs/FolderChooser.h"

#include "editor/files/FileRoutines.h"
#include "editor/gui/common/FormRows.h"
#include "editor/gui/common/MessageBoxPrompter.h"
#include "editor/gui/common/QtText.h"
#include "editor/res/Strings.h"
#include "platform/system/UserFolders.h"
#include "platform/text/Paths.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace quillet {
FolderChooserDialog::FolderChooserDialog(const std::string& start, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(qtext(kBrowseFolderCaption));
    model_ = new QFileSystemModel(this);
    // Only folders are listed, without the "." and ".." entries.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // Rooting the model at "/" lets any absolute path be indexed.
    model_->setRootPath(QStringLiteral("/"));
    tree_ = new QTreeView(this);
    tree_->setModel(model_);
    // Only the name column stays visible.
    for (int column = 1; column < model_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->setHeaderHidden(true);
    tree_->setAccessibleName(qtext(kFolderTreeName));
    // The chosen folder is a read-only field under its caption, so a screen reader reads the
    // caption as its name and the path as its value.
    selected_ = new QLineEdit(this);
    selected_->setReadOnly(true);
    QLabel* selectedCaption = labelFor(kSelectedFolderLabel, selected_, this);
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { selected_->setText(model_->filePath(current)); });
    // The model lists folders on its own thread and sorts them later: the rows before the
    // chosen folder arrive after it and push it out of sight. Until the user takes the tree in
    // hand, each new batch of rows brings it back into view.
    const auto followLater = [this] {
        // The scroll is deferred to a zero-length timer, so it runs after the handlers of the
        // current model signal, the view's own included.
        if (followSelection_)
            QTimer::singleShot(0, this, &FolderChooserDialog::keepSelectedInSight);
    };
    connect(model_, &QAbstractItemModel::rowsInserted, this, followLater);
    connect(model_, &QAbstractItemModel::layoutChanged, this, followLater);
    // Mouse presses and wheel turns reach the viewport; key presses reach the tree itself.
    tree_->viewport()->installEventFilter(this);
    tree_->installEventFilter(this);
    // Dragging the scrollbar goes to neither filtered widget, so its press is caught here.
    connect(tree_->verticalScrollBar(), &QAbstractSlider::sliderPressed, this,
            [this] { followSelection_ = false; });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* create =
        buttons->addButton(qtext(kCreateFolderButton), QDialogButtonBox::ActionRole);
    connect(create, &QPushButton::clicked, this, &FolderChooserDialog::createFolder);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_);
    auto* selectedRow = new QHBoxLayout;
    selectedRow->addWidget(selectedCaption);
    selectedRow->addWidget(selected_, 1);
    layout->addLayout(selectedRow);
    layout->addWidget(buttons);
    resize(420, 480);
    // An empty start opens at the home folder.
    selectFolder(start.empty() ? platform::homeFolder().string() : start);
}

std::string FolderChooserDialog::folder() const {
    // Trailing slashes are stripped but a lone "/" is kept: "/home/a/" gives "/home/a".
    // chooseFolder treats an empty result as no choice.
    std::string path = ss(model_->filePath(tree_->currentIndex()));
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

void FolderChooserDialog::selectFolder(const std::string& folder) {
    const QModelIndex index = model_->index(qs(folder));
    // A path the model gives no index for leaves the tree and the field as they were.
    if (!index.isValid()) return;
    tree_->setCurrentIndex(index);
    // The field shows the path as given, after the text set through currentChanged.
    selected_->setText(qs(folder));
    keepSelectedInSight();
}

void FolderChooserDialog::keepSelectedInSight() {
    const QModelIndex current = tree_->currentIndex();
    if (current.isValid()) tree_->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

bool FolderChooserDialog::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        followSelection_ = false;
        break;
    default:
        break;
    }
    // The filter only notes the user's hand and never swallows the event.
    return QDialog::eventFilter(watched, event);
}

void FolderChooserDialog::createFolder() {
    const std::string parentFolder = folder();
    // With no current folder there is no parent to create in.
    if (parentFolder.empty()) return;
    MessageBoxPrompter prompter(this);
    // NameOnly mode only collects the name; the folder is made just below, without a prompter.
    CreateFolderDialog dialog(parentFolder, CreateFolderMode::NameOnly, prompter, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The name only: the folder is made here, and a failure passes silently.
    if (const auto made = createFolderIn(parentFolder, dialog.result(), nullptr))
        selectFolder(*made);
}

CreateFolderDialog::CreateFolderDialog(std::string parentFolder, CreateFolderMode mode,
                                       platform::Prompter& prompter, QWidget* parent)
    : QDialog(parent), parentFolder_(std::move(parentFolder)), mode_(mode), prompter_(prompter) {
    setWindowTitle(qtext(kCreateFolderCaption));
    auto* where = new QLabel(qs(parentFolder_), this);
    where->setAccessibleName(qtext(kCreateFolderIn));
    name_ = new QLineEdit(this);
    auto* nameLabel = buddyLabel(qtext(kFolderNameLabel), name_, this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CreateFolderDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(qtext(kCreateFolderIn), where);
    layout->addRow(nameLabel, name_);
    layout->addRow(buttons);
}

void CreateFolderDialog::accept() {
    const std::string name = ss(name_->text());
    // In NameOnly mode the name is returned as typed, even when empty, with no checks.
    if (mode_ == CreateFolderMode::NameOnly) {
        result_ = name;
        QDialog::accept();
        return;
    }
    // In Create mode the result is the path createFolderIn returns, not the typed name.
    const auto made = createFolderIn(parentFolder_, name, &prompter_);
    if (!made) return; // message 235 was shown; the dialog stays open
    result_ = *made;
    QDialog::accept();
}

std::optional<std::string> chooseFolder(QWidget* parent, const std::string& start) {
    FolderChooserDialog dialog(start, parent);
    // Cancel, or an empty folder, gives nullopt.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const std::string folder = dialog.folder();
    if (folder.empty()) return std::nullopt;
    return folder;
}

std::optional<std::string> askCreateFolder(QWidget* parent, const std::string& parentFolder) {
    MessageBoxPrompter prompter(parent);
    CreateFolderDialog dialog(parentFolder, CreateFolderMode::Create, prompter, parent);
    // The result is the new folder's path as made by createFolderIn.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.result();
}

} // namespace quillet
