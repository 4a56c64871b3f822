/*
 * Builds the modal About box. An info icon sits on the left, a column of texts sits in the middle,
 * and the background sample sits on the right, with a single OK button that accepts. The file
 * version line uses fileVersionText, and the web address becomes a clickable link.
 */
#include "skinc/gui/AboutDialog.h"

#include "skinc/gui/DialogParts.h"
#include "skinc/gui/Pictures.h"

#include "platform/player/SharedWithPlayer.h"
#include "quillet/Version.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QStyle>

namespace tessel::gui {

QString fileVersionText() {
    const auto& v = quillet::version::kFileVersion;
    // Each part is zero-padded to two digits, so {1, 5, 12} gives "010512".
    return QString::asprintf("%02d%02d%02d", v[0], v[1], v[2]);
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(uiText(kAboutTitle));
    auto* icon = pictureLabel(builtinButton("info"), uiText(kAboutIconName),
                              uiText(kAboutIconDescription), this);
    auto* link = new QLabel(this);
    const QString address = qs(platform::kSystemWebAddress);
    // The address is HTML-escaped because the label is rich text, and the same value fills both
    // the href and the visible text.
    link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
    link->setTextFormat(Qt::RichText);
    // With this set, a click opens the address in the system browser instead of only emitting a
    // signal.
    link->setOpenExternalLinks(true);
    link->setAccessibleName(uiText(kAboutWebSite));
    auto* picture = pictureLabel(samplePicture(Sample::Background), uiText(kAboutPicture),
                                 uiText(kAboutPictureDescription), this);
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(uiText(kAboutCreate), this));
    texts->addWidget(new QLabel(uiText(kAboutVersion), this));
    texts->addWidget(
        new QLabel(uiText(kAboutFileVersion) + QStringLiteral(" ") + fileVersionText(), this));
    texts->addWidget(link);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    // Stretch factor 1 gives any spare width to the text column, so the icon and picture keep
    // their natural size.
    top->addLayout(texts, 1);
    top->addWidget(picture, 0, Qt::AlignTop);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

} // namespace tessel::gui
