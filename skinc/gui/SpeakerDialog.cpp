/*
 * Lets the user edit the two speaker buttons, one for speakers off and one for speakers on. Each
 * row shows the built-in picture and a text. Clicking the picture opens a ButtonDialog on the
 * matching button of the dialog's own SpeakerData copy, and the result is stored back only when
 * that dialog is accepted.
 */
#include "skinc/gui/SpeakerDialog.h"

#include "skinc/gui/ButtonDialog.h"
#include "skinc/gui/Pictures.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QToolButton>

namespace tessel::gui {

SpeakerDialog::SpeakerDialog(SpeakerData data, const DialogContext& context, QWidget* parent)
    : QDialog(parent), data_(std::move(data)), context_(context) {
    setWindowTitle(uiText(kSpeakerTitle));
    auto* grid = new QGridLayout;
    // The off row comes first and the on row second; the order sets the grid rows.
    const struct {
        bool on;
        const char* glyph;
        QString text;
        QString name;
    } rows[] = {
        {false, "speakeroff", uiText(kDefineSpeakerOff), uiText(kSpeakersOffButton)},
        {true, "speakeron", uiText(kDefineSpeakerOn), uiText(kSpeakersOnButton)},
    };
    int row = 0;
    for (const auto& r : rows) {
        auto* button = new QToolButton(this);
        const QImage picture = builtinButton(r.glyph);
        button->setIcon(QPixmap::fromImage(picture));
        button->setIconSize(picture.size());
        // The button is its picture plus 4 pixels on each side.
        button->setFixedSize(picture.size() + QSize(8, 8));
        button->setAccessibleName(r.name);
        button->setToolTip(r.text);
        grid->addWidget(button, row, 0);
        grid->addWidget(new QLabel(r.text, this), row, 1);
        // on is captured by value for each row, so each button opens the state of its own row.
        connect(button, &QToolButton::clicked, this, [this, on = r.on] { editButton(on); });
        ++row;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(uiText(kDefineSpeakerButtons), this));
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

void SpeakerDialog::editButton(bool speakerOn) {
    // speakerButton gives that state's button from data_, and the dialog title names the state.
    ButtonDialog dialog(speakerButton(data_, speakerOn),
                        speakerOn ? uiText(kSpeakersOn) : uiText(kSpeakersOff), context_, this);
    // Cancelling the button dialog leaves data_ unchanged.
    if (dialog.exec() == QDialog::Accepted) takeSpeakerButton(data_, speakerOn, dialog.data());
}

} // namespace tessel::gui
