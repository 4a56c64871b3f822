// "Logo": no logo or a user logo with its file, position and horizontal centring.
#pragma once

#include "skinc/dialogs/ElementDialogs.h"
#include "skinc/gui/DialogParts.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace tessel::gui {

class LogoDialog : public QDialog {
    Q_OBJECT
public:
    LogoDialog(LogoData data, const DialogContext& context, QWidget* parent);
    const LogoData& data() const { return data_; }
    void accept() override;

private:
    void browse();
    void follow();

    LogoData data_;
    const DialogContext& context_;
    QRadioButton* none_;
    QRadioButton* user_;
    QLineEdit* file_;
    QPushButton* browse_;
    QLineEdit* x_;
    QLineEdit* y_;
    QCheckBox* centered_;
    QLabel* preview_;
};

} // namespace tessel::gui
