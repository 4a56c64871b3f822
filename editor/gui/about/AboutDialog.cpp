/*
 * Builds the About box from the application's build text and file version and shows it modally.
 * productVersion splits the build text into product and version; the dialog puts the icon beside
 * the texts, adds a button that opens the system's web address and an OK button, and fixes its
 * size to the layout's.
 */
#include "editor/gui/about/AboutDialog.h"

#include "editor/app/CQuilletApp.h"
#include "editor/gui/about/DialogTexts.h"
#include "editor/gui/help/ExternalLinks.h"
#include "platform/player/SharedWithPlayer.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace quillet {

namespace {

// Tries the themed icon, then the application's window icon, then the style's desktop icon, in
// that order.
QIcon programIcon(const QWidget* widget) {
    QIcon icon = QIcon::fromTheme(QStringLiteral("quillet"));
    if (icon.isNull()) icon = QApplication::windowIcon();
    if (icon.isNull()) icon = widget->style()->standardIcon(QStyle::SP_DesktopIcon);
    return icon;
}

} // namespace

AboutDialog::AboutDialog(const CQuilletApp& app, QWidget* parent) : QDialog(parent) {
    setWindowTitle(qtext(kAboutTitle));
    const ProductVersion version = productVersion(app.buildText());

    auto* icon = new QLabel(this);
    icon->setPixmap(programIcon(this).pixmap(48, 48));
    // The icon label shows no text, so it carries the product name as its accessible name.
    icon->setAccessibleName(version.product);
    auto* product = new QLabel(version.product, this);
    QFont bold = product->font();
    bold.setBold(true);
    // The product name is drawn at one and a half times the label's point size, for example 15 pt
    // for 10 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    product->setFont(bold);
    auto* description = new QLabel(qtext(kAboutDescription), this);
    auto* versionLine = new QLabel(qtextWith(kAboutVersion, ss(version.version)), this);
    auto* fileVersion = new QLabel(qtextWith(kAboutFileVersion, app.fileVersion()), this);
    // The two version lines can be selected with the mouse and copied.
    for (QLabel* label : {versionLine, fileVersion})
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);

    const QString address = qs(platform::kSystemWebAddress);
    web_ = new QPushButton(address, this);
    web_->setIcon(QIcon::fromTheme(QStringLiteral("internet-web-browser")));
    connect(web_, &QPushButton::clicked, this,
            [this, address] { openWebAddressOrSay(this, QUrl(address)); });

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(qtext(kDialogOk), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(description);
    texts->addSpacing(8);
    texts->addWidget(versionLine);
    texts->addWidget(fileVersion);
    texts->addSpacing(8);
    texts->addWidget(web_, 0, Qt::AlignLeft);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // SetFixedSize gives the dialog the layout's size hint and keeps it from being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Focus goes to OK, which is also the default button, so Enter closes the box at once.
    ok->setFocus();
}

// exec blocks until the box closes, so the dialog can live on the stack for just that time.
void showAboutDialog(QWidget* parent, const CQuilletApp& app) {
    AboutDialog dialog(app, parent);
    dialog.exec();
}

} // namespace quillet
