// "Browse Folder": the folder tree with the selected path, and "Create Folder..." that makes a
// new folder inside the selected one ("Create New Folder").
#pragma once

#include "platform/ui/Prompter.h"

#include <QDialog>

#include <string>

class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace tessel::gui {

class CreateFolderDialog : public QDialog {
    Q_OBJECT
public:
    explicit CreateFolderDialog(QWidget* parent);
    QString folderName() const;

private:
    QLineEdit* name_;
};

class FolderBrowserDialog : public QDialog {
    Q_OBJECT
public:
    FolderBrowserDialog(const std::string& startFolder, platform::Prompter& prompter,
                        QWidget* parent);
    std::string selectedFolder() const;
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void keepStartInView();
    void select(const QString& path);
    void selectionChanged();
    void createFolder();

    platform::Prompter& prompter_;
    QFileSystemModel* model_;
    QTreeView* tree_;
    QLineEdit* path_;
    QPushButton* create_;
    QString start_; // the folder the browser opened on, kept in view while the tree fills
    bool following_ = true;
};

} // namespace tessel::gui
