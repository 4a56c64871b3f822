// Dialog 134 "Browse Folder" (a folder tree with the chosen folder's path and "Create Folder")
// and dialog 156 "Create New Folder".
#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QTreeView;

namespace platform {
class Prompter;
}

namespace quillet {

class FolderChooserDialog : public QDialog {
    Q_OBJECT
public:
    FolderChooserDialog(const std::string& start, QWidget* parent = nullptr);
    // The selected folder, without a trailing separator.
    std::string folder() const;
    void selectFolder(const std::string& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createFolder();
    void keepSelectedInSight();

    QFileSystemModel* model_;
    QTreeView* tree_;
    QLineEdit* selected_;
    // The chosen folder is kept in sight while the model fills in, until the user scrolls,
    // clicks or types in the tree.
    bool followSelection_ = true;
};

// How the create-folder dialog's OK works: it creates the folder (a failure is message 235 and
// the dialog stays open), or it only hands the name back to its caller.
enum class CreateFolderMode { Create, NameOnly };

class CreateFolderDialog : public QDialog {
    Q_OBJECT
public:
    CreateFolderDialog(std::string parentFolder, CreateFolderMode mode,
                       platform::Prompter& prompter, QWidget* parent = nullptr);
    // Create: the new folder's path; NameOnly: the name typed.
    const std::string& result() const { return result_; }
    QLineEdit* nameEdit() const { return name_; }

    void accept() override;

private:
    std::string parentFolder_;
    CreateFolderMode mode_;
    platform::Prompter& prompter_;
    QLineEdit* name_;
    std::string result_;
};

// The folder chooser at `start`; nullopt on Cancel.
std::optional<std::string> chooseFolder(QWidget* parent, const std::string& start);
// The create-folder dialog in its creating way; the new folder, or nullopt on Cancel.
std::optional<std::string> askCreateFolder(QWidget* parent, const std::string& parentFolder);

} // namespace quillet
