/*
 * Edits one button: its left-top position and one image file per state (idle, over, down). A
 * preview box follows each image path. Each Browse button goes through field(), which maps a state
 * to its path in data_. refresh redraws every path and preview from data_. accept checks only the
 * two position fields; the image choices were already checked by chooseImage when they were made.
 */
#include "skinc/gui/ButtonDialog.h"

#include "skinc/dialogs/HelpPages.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

namespace tessel::gui {

namespace {
// Previews larger than this are scaled down by showPreview.
constexpr int kPreviewBox = 50; // the largest button image
}

ButtonDialog::ButtonDialog(ButtonData data, const QString& buttonName, const DialogContext& context,
                           QWidget* parent)
    : QDialog(parent), data_(std::move(data)), context_(context) {
    setWindowTitle(uiText(kCreateButtonTitle) + QStringLiteral(" - ") + buttonName);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrappedText(uiText(kThreeImages), this));
    layout->addWidget(new QLabel(uiText(kIdleImageLine), this));
    layout->addWidget(new QLabel(uiText(kOverImageLine), this));
    layout->addWidget(new QLabel(uiText(kDownImageLine), this));
    layout->addWidget(new QLabel(uiText(kButtonSizeRule), this));
    layout->addWidget(wrappedText(uiText(kButtonImagesHowTo), this));

    const PositionFields position =
        positionWithPicker(this, uiText(kButtonPosition), uiText(kLabelButtonLeftTopPosition),
                           data_.left, data_.top, context);
    x_ = position.x;
    y_ = position.y;
    layout->addWidget(position.group);

    auto* images = new QGroupBox(uiText(kButtonImageFiles), this);
    auto* grid = new QGridLayout(images);
    const QString names[StateCount] = {uiText(kIdleState), uiText(kMouseOverState),
                                       uiText(kPressedState)};
    for (int s = 0; s < StateCount; ++s) {
        files_[s] = new QLineEdit(images);
        files_[s]->setReadOnly(true);
        files_[s]->setMinimumWidth(320);
        auto* browse = new QPushButton(uiText(kLabelBrowse), images);
        browse->setAccessibleName(uiTextWith(kBrowseStateImage, titleInSentence(names[s])));
        previews_[s] = new QLabel(images);
        // The four extra pixels leave room for the frame around a 50 x 50 image.
        previews_[s]->setFixedSize(kPreviewBox + 4, kPreviewBox + 4);
        previews_[s]->setAlignment(Qt::AlignCenter);
        previews_[s]->setFrameShape(QFrame::StyledPanel);
        previews_[s]->setAccessibleName(uiTextWith(kStatePreview, names[s]));
        previews_[s]->setAccessibleDescription(uiText(kStatePreviewDescription));
        grid->addWidget(buddyLabel(names[s], files_[s], images), s, 0);
        grid->addWidget(files_[s], s, 1);
        grid->addWidget(browse, s, 2);
        grid->addWidget(previews_[s], s, 3);
        // s is captured by value, so each button keeps its own state.
        connect(browse, &QPushButton::clicked, this,
                [this, s] { this->browse(static_cast<State>(s)); });
    }
    layout->addWidget(images);
    layout->addWidget(okCancelHelp(this, help::kButtonPage, context));
    refresh();
}

std::string& ButtonDialog::field(State state) {
    // The function returns a reference, so chooseImage can write the new path straight into data_.
    return state == Idle ? data_.idle : state == Over ? data_.over : data_.down;
}

void ButtonDialog::browse(State state) {
    const std::string chosen = chooseImageFile(this, ImageRole::ButtonState, field(state));
    if (chosen.empty() ||
        !chooseImage(ImageRole::ButtonState, field(state), chosen, context_.prompter))
        return;
    // Only the idle image triggers completeButtonNames, which can change the other two paths.
    // refresh then redraws all three states, not just the one browsed.
    if (state == Idle) completeButtonNames(data_);
    refresh();
}

void ButtonDialog::refresh() {
    for (int s = 0; s < StateCount; ++s) {
        const std::string& path = field(static_cast<State>(s));
        files_[s]->setText(qs(path));
        // A path that fails to load, including an empty one, shows a small placeholder.
        showPreview(previews_[s], path, kPreviewBox, kPreviewBox);
    }
}

void ButtonDialog::accept() {
    // The images are not validated here; an empty state path still lets the dialog close.
    if (readNumberFields({{x_, kXRange, &data_.left}, {y_, kYRange, &data_.top}},
                         context_.prompter))
        QDialog::accept();
}

} // namespace tessel::gui
