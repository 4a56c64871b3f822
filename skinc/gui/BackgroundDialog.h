// "Background Image": the 640 x 480 background, chosen with its checks and shown at full size.
#pragma once

#include "skinc/dialogs/ElementDialogs.h"
#include "skinc/gui/DialogParts.h"

#include <QDialog>

namespace tessel::gui {

class BackgroundDialog : public QDialog {
    Q_OBJECT
public:
    BackgroundDialog(BackgroundData data, const DialogContext& context, QWidget* parent);
    const BackgroundData& data() const { return data_; }
    void accept() override;

private:
    void browse();
    void refresh();

    BackgroundData data_;
    const DialogContext& context_;
    QLineEdit* file_;
    QLabel* picture_;
};

} // namespace tessel::gui
