// "Aligning Buttons": which buttons to put in one row, where, and how far apart.
#pragma once

#include "skinc/dialogs/ButtonAlignment.h"
#include "skinc/gui/DialogParts.h"

#include <QDialog>
#include <QImage>

#include <array>

class QCheckBox;

namespace tessel::gui {

class AlignDialog : public QDialog {
    Q_OBJECT
public:
    // pictures: the buttons' pictures in the order of the check boxes.
    AlignDialog(AlignData data, const std::array<QImage, kAlignMarkCount>& pictures,
                CSkinProject& project, const DialogContext& context, QWidget* parent);
    void accept() override;

private:
    AlignData data_;
    CSkinProject& project_;
    const DialogContext& context_;
    std::array<QCheckBox*, kAlignMarkCount> marks_{};
    QLineEdit* x_;
    QLineEdit* y_;
    QLineEdit* spacing_;
    QCheckBox* leaveX_;
};

// The names of the buttons in the order of the alignment's check boxes.
QString alignMarkName(AlignMark mark);

} // namespace tessel::gui
