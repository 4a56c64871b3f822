// "Volume Control Bar": the bar's position and its two images.
#pragma once

#include "skinc/dialogs/ElementDialogs.h"
#include "skinc/gui/DialogParts.h"

#include <QDialog>

namespace tessel::gui {

class VolumeBarDialog : public QDialog {
    Q_OBJECT
public:
    VolumeBarDialog(VolumeBarData data, const DialogContext& context, QWidget* parent);
    const VolumeBarData& data() const { return data_; }
    void accept() override;

private:
    void browse(bool slide);

    VolumeBarData data_;
    const DialogContext& context_;
    QLineEdit* x_;
    QLineEdit* y_;
    QLineEdit* background_;
    QLineEdit* slide_;
};

} // namespace tessel::gui
