// "Speaker Buttons": the "speakers off" and "speakers on" buttons, edited one at a time in the
// button dialog, sharing one position.
#pragma once

#include "skinc/dialogs/ElementDialogs.h"
#include "skinc/gui/DialogParts.h"

#include <QDialog>

namespace tessel::gui {

class SpeakerDialog : public QDialog {
    Q_OBJECT
public:
    SpeakerDialog(SpeakerData data, const DialogContext& context, QWidget* parent);
    const SpeakerData& data() const { return data_; }

private:
    void editButton(bool speakerOn);

    SpeakerData data_;
    const DialogContext& context_;
};

} // namespace tessel::gui
