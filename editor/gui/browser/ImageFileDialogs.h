// The small dialogs of the browser's image file commands: rename (159), information (157),
// prefix (161), the graphic editor setting (141) and the image recycle bin setting (160).
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;

namespace platform {
class Prompter;
}

namespace quillet {

// Dialog 159: the bare name (no folder, no extension) of the file, to change.
class RenameDialog : public QDialog {
    Q_OBJECT
public:
    explicit RenameDialog(const std::string& path, QWidget* parent = nullptr);
    std::string bareName() const;
    QLineEdit* nameEdit() const { return name_; }

private:
    QLineEdit* name_ = nullptr;
};

// What dialog 157 shows of a file.
struct ImageInformation {
    std::string name;
    std::string folder;
    std::string fileSize; // "1.234 Bytes"
    std::string created;  // "05 / Mar / 2024"
    std::string pixels;   // "640 x 480 Pixel"; empty when a side is 0
};
// The information of the file with the image's size.
ImageInformation imageInformationFor(const std::string& path, int width, int height);

class ImageInformationDialog : public QDialog {
    Q_OBJECT
public:
    explicit ImageInformationDialog(const ImageInformation& info, QWidget* parent = nullptr);
};

// Dialog 161.
struct PrefixChoice {
    bool replaceCurrent = false;
    std::string newPrefix;
};
class PrefixDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrefixDialog(const std::string& currentPrefix, QWidget* parent = nullptr);
    PrefixChoice choice() const;
    QCheckBox* replaceBox() const { return replace_; }
    QLineEdit* newPrefixEdit() const { return newPrefix_; }

private:
    QCheckBox* replace_ = nullptr;
    QLineEdit* newPrefix_ = nullptr;
};

// Dialog 141: the graphics editor, a program file or an installed application's desktop entry
// (empty: the desktop's application for the image's type). OK refuses a path that is neither.
class GraphicEditorDialog : public QDialog {
    Q_OBJECT
public:
    GraphicEditorDialog(const std::string& current, platform::Prompter& prompter,
                        QWidget* parent = nullptr);
    std::string path() const;
    QLineEdit* pathEdit() const { return path_; }
    void accept() override;

private:
    void browse();
    void chooseApplication();

    platform::Prompter& prompter_;
    QLineEdit* path_ = nullptr;
};
// Whether the path can be the graphics editor: empty, an executable regular file, or a desktop
// entry of an application.
bool acceptableGraphicEditor(const std::string& path);

// Dialog 160: the image recycle bin (empty: the desktop's trash). OK refuses a text of three
// characters or fewer (message 238) and a folder that cannot be written (239).
class RecycleBinDialog : public QDialog {
    Q_OBJECT
public:
    RecycleBinDialog(const std::string& current, platform::Prompter& prompter,
                     std::function<std::optional<std::string>(const std::string&)> chooseFolder,
                     QWidget* parent = nullptr);
    std::string folder() const;
    QLineEdit* folderEdit() const { return folder_; }
    void accept() override;

private:
    platform::Prompter& prompter_;
    std::function<std::optional<std::string>(const std::string&)> chooseFolder_;
    QLineEdit* folder_ = nullptr;
};
// Whether the folder exists and this user may write into it.
bool writableFolder(const std::string& folder);

} // namespace quillet
