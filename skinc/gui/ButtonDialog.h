// "Create Button": one button's position and its three state images with previews. Choosing
// the idle image fills the other two from files named like it.
#pragma once

#include "skinc/dialogs/ElementDialogs.h"
#include "skinc/gui/DialogParts.h"

#include <QDialog>

namespace tessel::gui {

class ButtonDialog : public QDialog {
    Q_OBJECT
public:
    ButtonDialog(ButtonData data, const QString& buttonName, const DialogContext& context,
                 QWidget* parent);
    const ButtonData& data() const { return data_; }
    void accept() override;

private:
    enum State { Idle, Over, Down, StateCount };
    std::string& field(State state);
    void browse(State state);
    void refresh();

    ButtonData data_;
    const DialogContext& context_;
    QLineEdit* x_;
    QLineEdit* y_;
    QLineEdit* files_[StateCount];
    QLabel* previews_[StateCount];
};

} // namespace tessel::gui
