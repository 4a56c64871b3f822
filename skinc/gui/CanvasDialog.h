// "Canvas": the canvas's distances from the four window edges, typed or picked.
#pragma once

#include "skinc/dialogs/ElementDialogs.h"
#include "skinc/gui/DialogParts.h"

#include <QDialog>

namespace tessel::gui {

class CanvasDialog : public QDialog {
    Q_OBJECT
public:
    CanvasDialog(CanvasData data, const DialogContext& context, QWidget* parent);
    const CanvasData& data() const { return data_; }
    void accept() override;

private:
    void pick(bool rightBottom);

    CanvasData data_;
    const DialogContext& context_;
    QLineEdit* x1_;
    QLineEdit* y1_;
    QLineEdit* x2_;
    QLineEdit* y2_;
};

// Writes into the edits only the values a pick changed (the pick rules leave some alone).
void showPickedRect(const SkinRect& picked, QLineEdit* x1, QLineEdit* y1, QLineEdit* x2,
                    QLineEdit* y2);
// A rectangle whose every value means "not picked".
SkinRect unpickedRect();

} // namespace tessel::gui
