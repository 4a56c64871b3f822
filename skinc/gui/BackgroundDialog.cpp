/*
 * Lets the user choose the background image file and shows it at full size. data_.file is the
 * single source of truth: browse changes it through chooseImage, and refresh redraws the read-only
 * path field and the preview from it. accept closes the dialog only when backgroundOk approves the
 * data.
 */
#include "skinc/gui/BackgroundDialog.h"

#include "skinc/dialogs/HelpPages.h"

#include <QBoxLayout>
#include <QPushButton>

namespace tessel::gui {

BackgroundDialog::BackgroundDialog(BackgroundData data, const DialogContext& context,
                                   QWidget* parent)
    : QDialog(parent), data_(std::move(data)), context_(context) {
    setWindowTitle(uiText(kBackgroundTitle));
    file_ = new QLineEdit(this);
    file_->setReadOnly(true);
    auto* browse = new QPushButton(uiText(kLabelBrowse), this);
    browse->setAccessibleName(uiText(kBrowseBackground));
    picture_ = new QLabel(this);
    // The preview is fixed at the 640 x 480 background size, so showPreview never has to shrink a
    // correct image.
    picture_->setFixedSize(640, 480);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFrameShape(QFrame::StyledPanel);
    picture_->setAccessibleName(uiText(kBackgroundPreview));
    picture_->setAccessibleDescription(uiText(kBackgroundPreviewDescription));

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(buddyLabel(uiText(kBackgroundFileLabel), file_, this));
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrappedText(uiText(kBackgroundSizeRule), this));
    layout->addLayout(fileRow);
    layout->addWidget(picture_);
    layout->addWidget(okCancelHelp(this, help::kBackgroundPage, context));
    connect(browse, &QPushButton::clicked, this, &BackgroundDialog::browse);
    refresh();
}

void BackgroundDialog::browse() {
    // The file dialog opens in the folder of the current file. An empty result means the user
    // cancelled.
    const std::string chosen = chooseImageFile(this, ImageRole::Background, data_.file);
    // If chooseImage refuses the chosen file, refresh is skipped and the display keeps the
    // previous file.
    if (!chosen.empty() &&
        chooseImage(ImageRole::Background, data_.file, chosen, context_.prompter))
        refresh();
}

void BackgroundDialog::refresh() {
    file_->setText(qs(data_.file));
    // With no file, the preview is cleared rather than showing a placeholder.
    if (data_.file.empty())
        picture_->clear();
    else
        showPreview(picture_, data_.file, 640, 480);
}

void BackgroundDialog::accept() {
    if (backgroundOk(data_, context_.prompter)) QDialog::accept();
}

} // namespace tessel::gui
