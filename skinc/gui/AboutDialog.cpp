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
    return QString::asprintf("%02d%02d%02d", v[0], v[1], v[2]);
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("About Tessel"));
    auto* icon = pictureLabel(builtinButton("info"), tr("Tessel"), tr("The program's icon"), this);
    auto* link = new QLabel(this);
    const QString address = qs(platform::kSystemWebAddress);
    link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
    link->setTextFormat(Qt::RichText);
    link->setOpenExternalLinks(true);
    link->setAccessibleName(tr("Web site"));
    auto* picture = pictureLabel(samplePicture(Sample::Background), tr("Skin picture"),
                                 tr("A picture of a player window with its skin"), this);
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(tr("Create your own user interface for Orvane."), this));
    texts->addWidget(new QLabel(tr("Version 3.0"), this));
    texts->addWidget(
        new QLabel(tr("File Version") + QStringLiteral(" ") + fileVersionText(), this));
    texts->addWidget(link);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    top->addWidget(picture, 0, Qt::AlignTop);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

} // namespace tessel::gui
