/*
 * Asks where a new show's images come from. The first dialog has two radio buttons with the
 * current folder preselected. Only when another folder is picked does the folder chooser open,
 * started at the image folder. askNewShow turns the answers into a NewShowRequest, which stays at
 * its defaults for the current folder.
 */
#include "editor/gui/dialogs/NewShowDialog.h"

#include "editor/gui/common/QtText.h"
#include "editor/gui/dialogs/FolderChooser.h"
#include "editor/res/Strings.h"

#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillet {

NewShowDialog::NewShowDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(qtext(kNewShowCaption));
    currentFolder_ = new QRadioButton(qtext(kNewShowInCurrentFolder), this);
    anotherFolder_ = new QRadioButton(qtext(kNewShowInAnotherFolder), this);
    currentFolder_->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(currentFolder_);
    layout->addWidget(anotherFolder_);
    layout->addWidget(buttons);
}

bool NewShowDialog::anotherFolder() const {
    return anotherFolder_->isChecked();
}

std::optional<NewShowRequest> askNewShow(QWidget* parent, const std::string& imageFolder) {
    NewShowDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    NewShowRequest request;
    if (!dialog.anotherFolder()) return request;
    const std::optional<std::string> folder = chooseFolder(parent, imageFolder);
    // Cancelling the folder chooser cancels the whole request, even though the first dialog was
    // accepted.
    if (!folder) return std::nullopt;
    request.currentFolder = false;
    request.folder = *folder;
    return request;
}

} // namespace quillet
