/*
 * Edits a logo's settings: no logo or a user logo, its file, its X and Y position, and whether it
 * is centred, with a preview. The dialog works on its own copy of LogoData. follow copies the
 * radio buttons and the check box into that copy, enables the controls that logoControlsEnabled
 * and logoXEnabled allow, and refreshes the preview. accept reads the two number fields into the
 * copy and closes only when both are within their ranges.
 */
#include "skinc/gui/LogoDialog.h"

#include "skinc/dialogs/HelpPages.h"
#include "skinc/gui/Pictures.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace tessel::gui {

LogoDialog::LogoDialog(LogoData data, const DialogContext& context, QWidget* parent)
    : QDialog(parent), data_(std::move(data)), context_(context) {
    setWindowTitle(uiText(kLogoTitle));
    none_ = new QRadioButton(uiText(kLabelNoLogo), this);
    user_ = new QRadioButton(uiText(kLabelUserLogo), this);
    // A type other than these two leaves both buttons unchecked until the user picks one.
    if (data_.type == kNoLogo) none_->setChecked(true);
    if (data_.type == kUserLogo) user_->setChecked(true);
    file_ = new QLineEdit(qs(data_.file), this);
    file_->setReadOnly(true);
    file_->setMinimumWidth(320);
    browse_ = new QPushButton(uiText(kLabelBrowse), this);
    browse_->setAccessibleName(uiText(kBrowseLogo));
    x_ = numberEdit(data_.left, this);
    y_ = numberEdit(data_.top, this);
    centered_ = new QCheckBox(uiText(kCentreHorizontally), this);
    centered_->setChecked(data_.centered);
    preview_ = new QLabel(this);
    preview_->setFixedSize(304, 104);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    preview_->setAccessibleName(uiText(kLogoPreview));
    preview_->setAccessibleDescription(uiText(kLogoPreviewDescription));

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse_);
    auto* position = new QGroupBox(uiText(kLabelPosition), this);
    auto* positionRow = new QHBoxLayout(position);
    positionRow->addWidget(buddyLabel(uiText(kLabelX), x_, position));
    positionRow->addWidget(x_);
    positionRow->addWidget(buddyLabel(uiText(kLabelY), y_, position));
    positionRow->addWidget(y_);
    positionRow->addWidget(centered_);
    positionRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(uiText(kInsertLogo), this));
    layout->addWidget(wrappedText(uiText(kLogoInBackgroundHint), this));
    layout->addWidget(none_);
    layout->addWidget(user_);
    layout->addWidget(buddyLabel(uiText(kLogoFileLabel), file_, this));
    layout->addLayout(fileRow);
    layout->addWidget(position);
    layout->addWidget(preview_, 0, Qt::AlignHCenter);
    layout->addWidget(okCancelHelp(this, help::kLogoPage, context));
    connect(browse_, &QPushButton::clicked, this, &LogoDialog::browse);
    connect(none_, &QRadioButton::toggled, this, &LogoDialog::follow);
    connect(user_, &QRadioButton::toggled, this, &LogoDialog::follow);
    connect(centered_, &QCheckBox::toggled, this, &LogoDialog::follow);
    // Called once here so the enabled states and the preview match the initial data before the
    // dialog shows.
    follow();
}

void LogoDialog::browse() {
    const std::string chosen = chooseImageFile(this, ImageRole::Logo, data_.file);
    // An empty result means the file dialog was cancelled. chooseLogo can also refuse the file,
    // reporting through the prompter, and then nothing changes.
    if (chosen.empty() || !chooseLogo(data_, chosen, context_.prompter)) return;
    file_->setText(qs(data_.file));
    // Choosing a file switches to a user logo. Checking the button already runs follow through
    // toggled when the state changes; the explicit call covers a button that was already checked.
    user_->setChecked(true);
    follow();
}

void LogoDialog::follow() {
    if (none_->isChecked()) data_.type = kNoLogo;
    if (user_->isChecked()) data_.type = kUserLogo;
    data_.centered = centered_->isChecked();
    const bool enabled = logoControlsEnabled(data_);
    // x_ is left out of this list because logoXEnabled decides it on its own.
    for (QWidget* w : std::initializer_list<QWidget*>{file_, browse_, y_, centered_})
        w->setEnabled(enabled);
    x_->setEnabled(logoXEnabled(data_));
    const QImage logo = loadPicture(data_.file);
    // loadPicture gives an empty image for an empty or unreadable file, and its size goes to
    // logoPreviewed like any other. When logoPreviewed rejects the size, the sample logo picture
    // shows instead.
    if (logoPreviewed({logo.width(), logo.height()}))
        preview_->setPixmap(QPixmap::fromImage(logo));
    else
        preview_->setPixmap(QPixmap::fromImage(samplePicture(Sample::Logo)));
}

void LogoDialog::accept() {
    // X is read before Y. The first field that is not a number in its range gets the message and
    // the focus, and the dialog stays open.
    if (readNumberFields({{x_, kXRange, &data_.left}, {y_, kYRange, &data_.top}},
                         context_.prompter))
        QDialog::accept();
}

} // namespace tessel::gui
