// "Status Bar" and "Info Area": on or off, and the two corners, typed or picked.
#pragma once

#include "skinc/dialogs/ElementDialogs.h"
#include "skinc/gui/DialogParts.h"

#include <QDialog>

class QRadioButton;

namespace tessel::gui {

enum class AreaKind { StatusBar, InfoArea };

class AreaDialog : public QDialog {
    Q_OBJECT
public:
    AreaDialog(AreaKind kind, AreaData data, const DialogContext& context, QWidget* parent);
    const AreaData& data() const { return data_; }
    void accept() override;

private:
    void pick(bool rightBottom);
    void followOnOff();

    AreaKind kind_;
    AreaData data_;
    const DialogContext& context_;
    QRadioButton* off_;
    QRadioButton* on_;
    QLineEdit* x1_;
    QLineEdit* y1_;
    QLineEdit* x2_;
    QLineEdit* y2_;
};

} // namespace tessel::gui
