/*
 * Edits one button alignment. There is one check box and picture per AlignMark, plus x, y and
 * spacing fields, a "leave x unchanged" box and a pick button that fills x and y from the position
 * picker. The constructor copies AlignData into the widgets. accept copies it back, validates the
 * numbers and then asks alignButtons to change the project. The dialog closes only if alignButtons
 * succeeds.
 */
#include "skinc/gui/AlignDialog.h"

#include "skinc/gui/Pictures.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

namespace tessel::gui {

QString alignMarkName(AlignMark mark) {
    switch (mark) {
    case AlignMark::Speaker:
        return uiText(kNameSpeaker);
    case AlignMark::Info:
        return uiText(kLabelInfo);
    case AlignMark::First:
        return uiText(kNameFirstImage);
    case AlignMark::Back:
        return uiText(kNamePreviousImage);
    case AlignMark::Stop:
        return uiText(kNameStop);
    case AlignMark::Next:
        return uiText(kNameNextImage);
    case AlignMark::Last:
        return uiText(kNameLastImage);
    case AlignMark::Menu:
        return uiText(kNameMenu);
    case AlignMark::Minimise:
        return uiText(kNameMinimise);
    case AlignMark::Close:
        return uiText(kLabelClose);
    }
    // Reached only for a value outside the listed enumerators, which gets an empty name.
    return {};
}

AlignDialog::AlignDialog(AlignData data, const std::array<QImage, kAlignMarkCount>& pictures,
                         CSkinProject& project, const DialogContext& context, QWidget* parent)
    : QDialog(parent), data_(data), project_(project), context_(context) {
    setWindowTitle(uiText(kAlignTitle));
    auto* row = new QGridLayout;
    // The cast needs AlignMark values to run 0 to kAlignMarkCount - 1 in the order of data_.marks
    // and pictures. Row 0 holds the check boxes and row 1 holds the pictures in the same columns.
    for (std::size_t i = 0; i < kAlignMarkCount; ++i) {
        const QString name = alignMarkName(static_cast<AlignMark>(i));
        marks_[i] = new QCheckBox(this);
        marks_[i]->setChecked(data_.marks[i]);
        marks_[i]->setAccessibleName(uiTextWith(kAlignMark, name));
        marks_[i]->setToolTip(name);
        const int column = static_cast<int>(i);
        row->addWidget(marks_[i], 0, column, Qt::AlignHCenter);
        row->addWidget(pictureLabel(pictures[i], name, uiText(kButtonPicture), this), 1, column,
                       Qt::AlignHCenter);
    }
    x_ = numberEdit(data_.x, this);
    y_ = numberEdit(data_.y, this);
    spacing_ = numberEdit(data_.spacing, this);
    leaveX_ = new QCheckBox(uiText(kLeaveXUnchanged), this);
    leaveX_->setChecked(data_.leaveX);
    auto* pick = new QPushButton(uiText(kLabelAlignLeftTopPosition), this);
    auto* fields = new QGridLayout;
    fields->addWidget(buddyLabel(uiText(kFirstButtonX), x_, this), 0, 0);
    fields->addWidget(x_, 0, 1);
    fields->addWidget(pick, 0, 2);
    fields->addWidget(buddyLabel(uiText(kMarkedButtonsY), y_, this), 1, 0);
    fields->addWidget(y_, 1, 1);
    fields->addWidget(buddyLabel(uiText(kButtonSpacingField), spacing_, this), 2, 0);
    fields->addWidget(spacing_, 2, 1);
    fields->addWidget(pictureLabel(samplePicture(Sample::Spacing), uiText(kButtonSpacing),
                                   uiText(kButtonSpacingDescription), this),
                      1, 2, 2, 1);
    // The check box spans all three columns under the fields.
    fields->addWidget(leaveX_, 3, 0, 1, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    connect(pick, &QPushButton::clicked, this, [this] {
        // A cancelled or refused pick leaves both fields as they were.
        if (const auto point = runPositionPicker(this, context_)) {
            x_->setText(QString::number(point->x));
            y_->setText(QString::number(point->y));
        }
    });
}

void AlignDialog::accept() {
    // The check boxes are copied before the numbers are read. A failed read therefore still keeps
    // these choices in data_ while the dialog stays open.
    for (std::size_t i = 0; i < kAlignMarkCount; ++i)
        data_.marks[i] = marks_[i]->isChecked();
    data_.leaveX = leaveX_->isChecked();
    // x and spacing accept any integer, but y must lie in kYRange. Reading stops at the first bad
    // field.
    if (!readNumberFields(
            {{x_, kAnyInt, &data_.x}, {y_, kYRange, &data_.y}, {spacing_, kAnyInt, &data_.spacing}},
            context_.prompter))
        return;
    // If alignButtons returns false, the dialog stays open so the values can be corrected.
    if (alignButtons(data_, project_, context_.prompter)) QDialog::accept();
}

} // namespace tessel::gui
