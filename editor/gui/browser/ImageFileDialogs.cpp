/*
 * Builds the Qt dialogs for rename, image information, prefix, the graphic editor setting and the
 * recycle folder setting, plus the two checks that the setting dialogs use. Each dialog lays out
 * its rows and ends with a button box whose signals drive accept or reject. Callers read the
 * answer through the getters after exec. The two setting dialogs override accept() to test the
 * text and show a warning through the given Prompter, and a refusal keeps the dialog open.
 */
#include "editor/gui/browser/ImageFileDialogs.h"

#include "editor/browser/ImageFileRules.h"
#include "editor/gui/common/FormRows.h"
#include "editor/gui/common/QtText.h"
#include "editor/views/FileFacts.h"
#include "editor/views/ThumbTexts.h"
#include "platform/system/DesktopEntries.h"
#include "platform/text/Paths.h"
#include "platform/ui/Prompter.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {
namespace {

// The box is parented to the dialog so Qt deletes it with the dialog. Because QDialog::accept is
// virtual, the connection reaches the overrides, so the checks of the setting dialogs run on OK.
QDialogButtonBox* okCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(qtext(kButtonOk), QDialogButtonBox::AcceptRole);
    buttons->addButton(qtext(kButtonCancel), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// toStdString converts to UTF-8.
std::string fromQ(const QString& text) {
    return text.toStdString();
}

} // namespace

RenameDialog::RenameDialog(const std::string& path, QWidget* parent) : QDialog(parent) {
    setWindowTitle(qtext(kRenameCaption));
    // The field starts with the bare name only, so the folder and the extension cannot be changed
    // here.
    name_ = new QLineEdit(qs(platform::bareName(path)), this);
    name_->setMinimumWidth(320);
    auto* grid = new QGridLayout;
    addFieldRow(grid, 0, kRenameFileName, name_, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(okCancel(this));
    // All text selected, so typing replaces the whole name at once.
    name_->selectAll();
}

std::string RenameDialog::bareName() const {
    return fromQ(name_->text());
}

// File size and creation date are read from disk now; width and height come from the caller.
ImageInformation imageInformationFor(const std::string& path, int width, int height) {
    const FileFacts facts = readFileFacts(path);
    return {platform::fileNamePart(path), platform::folderPart(path), sizeText(facts.size),
            dateText(facts.created), pixelText(width, height)};
}

ImageInformationDialog::ImageInformationDialog(const ImageInformation& info, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(qtext(kImageInfoCaption));
    auto* grid = new QGridLayout;
    // The rows point into info, which lives through the constructor; each field takes its text as
    // it is built.
    const std::pair<StringId, const std::string*> rows[] = {
        {kImageInfoFile, &info.name},         {kImageInfoFolder, &info.folder},
        {kImageInfoFileSize, &info.fileSize}, {kImageInfoCreated, &info.created},
        {kImageInfoImageSize, &info.pixels},
    };
    int row = 0;
    for (const auto& [label, value] : rows) {
        auto* field = new QLineEdit(qs(*value), this);
        field->setReadOnly(true);
        field->setMinimumWidth(360);
        addFieldRow(grid, row++, label, field, this);
    }
    auto* buttons = new QDialogButtonBox(this);
    // The only button has the reject role, so exec always ends as Rejected here.
    buttons->addButton(qtext(kDialogClose), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

PrefixDialog::PrefixDialog(const std::string& currentPrefix, QWidget* parent) : QDialog(parent) {
    setWindowTitle(qtext(kPrefixCaption));
    replace_ = new QCheckBox(qtext(kPrefixReplace), this);
    // The current prefix is shown read-only; only the new prefix and the checkbox feed choice().
    auto* current = new QLineEdit(qs(currentPrefix), this);
    current->setReadOnly(true);
    newPrefix_ = new QLineEdit(this);
    auto* grid = new QGridLayout;
    grid->addWidget(replace_, 0, 0, 1, 2);
    addFieldRow(grid, 1, kPrefixCurrent, current, this);
    addFieldRow(grid, 2, kPrefixNew, newPrefix_, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(qtext(kPrefixIntro), this));
    layout->addLayout(grid);
    layout->addWidget(okCancel(this));
    // Focus on the new prefix, the field the user is expected to fill.
    newPrefix_->setFocus();
}

PrefixChoice PrefixDialog::choice() const {
    return {replace_->isChecked(), fromQ(newPrefix_->text())};
}

// A .desktop path is judged only by whether it parses as a desktop entry, with no permission
// check. Any other path must stat as a regular file and be executable for this user; stat follows
// links, so a link to an executable passes, while a folder with execute permission fails S_ISREG.
bool acceptableGraphicEditor(const std::string& path) {
    if (path.empty()) return true;
    if (path.ends_with(".desktop")) return platform::readDesktopEntry(path).has_value();
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

GraphicEditorDialog::GraphicEditorDialog(const std::string& current, platform::Prompter& prompter,
                                         QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
    setWindowTitle(qtext(kGraphicEditorCaption));
    path_ = new QLineEdit(qs(current), this);
    path_->setMinimumWidth(420);
    auto* browse = new QPushButton(qtext(kGraphicEditorBrowse), this);
    auto* application = new QPushButton(qtext(kGraphicEditorApplication), this);
    connect(browse, &QPushButton::clicked, this, &GraphicEditorDialog::browse);
    connect(application, &QPushButton::clicked, this, &GraphicEditorDialog::chooseApplication);
    auto* row = new QHBoxLayout;
    row->addWidget(path_, 1);
    row->addWidget(browse);
    row->addWidget(application);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labelFor(kGraphicEditorPath, path_, this));
    layout->addLayout(row);
    layout->addWidget(new QLabel(qtext(kGraphicEditorNoneMeansDesktop), this));
    layout->addWidget(okCancel(this));
}

std::string GraphicEditorDialog::path() const {
    // Trimmed, so a text of spaces alone counts as empty and is accepted as the desktop's
    // application.
    return fromQ(path_->text().trimmed());
}

void GraphicEditorDialog::browse() {
    // Any executable file: Linux programs carry no extension.
    QFileDialog dialog(this, qtext(kGraphicEditorChooseProgram));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // AllDirs keeps folders visible beside the executable files so the user can move between
    // folders.
    dialog.setFilter(QDir::Files | QDir::Executable | QDir::AllDirs | QDir::NoDotAndDotDot);
    const std::string start = path();
    // An empty field starts the browser in /usr/bin, otherwise in the folder of the current path.
    dialog.setDirectory(start.empty() ? QStringLiteral("/usr/bin")
                                      : qs(platform::folderPart(start)));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        path_->setText(dialog.selectedFiles().front());
}

void GraphicEditorDialog::chooseApplication() {
    // Applications that open images come first.
    std::vector<platform::DesktopApplication> apps = platform::installedApplications();
    // stable_partition keeps the order from installedApplications within both groups.
    std::stable_partition(apps.begin(), apps.end(),
                          [](const platform::DesktopApplication& app) { return app.opensImages; });
    QStringList names;
    int current = 0;
    for (const platform::DesktopApplication& app : apps) {
        // The list opens on the application whose desktop file equals the current path, else on
        // the first entry.
        if (app.file == path()) current = static_cast<int>(names.size());
        names << qs(app.name);
    }
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(this, qtext(kGraphicEditorApplications),
                              qtext(kGraphicEditorApplications), names, current, false, &ok);
    if (!ok) return;
    // The chosen name is mapped back by its first match, so of two applications with the same name
    // the first one is taken.
    const auto index = names.indexOf(chosen);
    if (index >= 0) path_->setText(qs(apps[static_cast<std::size_t>(index)].file));
}

void GraphicEditorDialog::accept() {
    // An empty path passes the check, so OK with an empty field always closes the dialog.
    if (!acceptableGraphicEditor(path())) {
        prompter_.showMessage(textWith(kNotAProgram, path()), platform::MessageKind::Warning);
        return;
    }
    QDialog::accept();
}

// Both W_OK and X_OK: creating files in a folder needs write and search permission.
bool writableFolder(const std::string& folder) {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

RecycleBinDialog::RecycleBinDialog(
    const std::string& current, platform::Prompter& prompter,
    std::function<std::optional<std::string>(const std::string&)> chooseFolder, QWidget* parent)
    : QDialog(parent), prompter_(prompter), chooseFolder_(std::move(chooseFolder)) {
    setWindowTitle(qtext(kRecycleCaption));
    folder_ = new QLineEdit(qs(current), this);
    folder_->setMinimumWidth(420);
    auto* browse = new QPushButton(qtext(kRecycleBrowse), this);
    // Without a chooseFolder hook the Browse button does nothing.
    connect(browse, &QPushButton::clicked, this, [this] {
        if (!chooseFolder_) return;
        if (const auto chosen = chooseFolder_(folder())) folder_->setText(qs(*chosen));
    });
    auto* row = new QHBoxLayout;
    row->addWidget(folder_, 1);
    row->addWidget(browse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labelFor(kRecycleFolderLabel, folder_, this));
    layout->addLayout(row);
    layout->addWidget(new QLabel(qtext(kRecycleNoneMeansTrash), this));
    layout->addWidget(okCancel(this));
}

std::string RecycleBinDialog::folder() const {
    return fromQ(folder_->text().trimmed());
}

void RecycleBinDialog::accept() {
    // Empty: deleted images go to the desktop's trash.
    if (!folder().empty()) {
        // The writability test is passed in as a predicate, so checkRecycleFolder applies it only
        // as it decides.
        switch (checkRecycleFolder(folder(), writableFolder)) {
        case RecycleFolderCheck::TooShort:
            prompter_.showMessage(text(kRecycleFolderNotGiven), platform::MessageKind::Warning);
            return;
        case RecycleFolderCheck::NotWritable:
            prompter_.showMessage(text(kRecycleFolderInaccessible), platform::MessageKind::Warning);
            return;
        case RecycleFolderCheck::Accepted:
            break;
        }
    }
    QDialog::accept();
}

} // namespace quillet
