/*
 * Builds the Support window: the notes, the support mail address, a button that opens a mail to it
 * and one that opens the system's web address. The mail link is made once in the constructor and
 * kept in mailUrl_ for the button; its subject names the private build, the file version and the
 * operating system. The constructor calls supportMailSubject and then supportMailUrl to build it.
 */
#include "editor/gui/about/SupportDialog.h"

#include "editor/app/VersionTexts.h"
#include "editor/gui/about/DialogTexts.h"
#include "editor/gui/help/ExternalLinks.h"
#include "platform/player/SharedWithPlayer.h"
#include "platform/system/OsInfo.h"
#include "quillet/Version.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace quillet {

QString supportMailSubject(std::string_view buildText, std::string_view fileVersion,
                           std::string_view operatingSystem) {
    // The build text, file version and system text are passed to the kSupportMailSubject string in
    // this order.
    return qtextWith(kSupportMailSubject, {buildText, fileVersion, operatingSystem});
}

QUrl supportMailUrl(const QString& subject) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The address goes in the path of the mailto URL, so the link reads mailto:address?subject=...
    url.setPath(qs(kSupportMailAddress));
    // Line breaks would end the subject in a mail header; they become blanks.
    QString oneLine = subject;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' '));
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Encoded in full, so that "&", "=", "#" or "%" in the text cannot start another field.
    url.setQuery(QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(oneLine)),
                 QUrl::StrictMode);
    return url;
}

SupportDialog::SupportDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(qtext(kSupportTitle));
    mailUrl_ = supportMailUrl(supportMailSubject(version::kPrivateBuild,
                                                 fileVersionText(version::kFileVersion),
                                                 platform::operatingSystemText()));

    auto* notes = new QLabel(qtext(kSupportNotes), this);
    notes->setWordWrap(true);
    // A word-wrapped label needs a minimum width, here 380, or it can wrap into a narrow column.
    notes->setMinimumWidth(380);
    auto* address = new QLabel(qs(kSupportMailAddress), this);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mail_ = new QPushButton(qtext(kSupportWrite), this);
    mail_->setIcon(QIcon::fromTheme(QStringLiteral("mail-message-new")));
    // The lambda reads mailUrl_ at click time; it was set above, before the button exists.
    connect(mail_, &QPushButton::clicked, this, [this] { openWebAddressOrSay(this, mailUrl_); });

    const QString site = qs(platform::kSystemWebAddress);
    web_ = new QPushButton(site, this);
    web_->setIcon(QIcon::fromTheme(QStringLiteral("internet-web-browser")));
    // The web button shows only the address, so its accessible description says what it is.
    web_->setAccessibleDescription(qtext(kSupportWebSite));
    connect(web_, &QPushButton::clicked, this,
            [this, site] { openWebAddressOrSay(this, QUrl(site)); });

    auto* buttons = new QDialogButtonBox(this);
    // Close is the only button and has the reject role, so Close and Escape both end in reject.
    buttons->addButton(qtext(kDialogClose), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(mail_);
    row->addWidget(web_);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notes);
    layout->addWidget(address);
    layout->addSpacing(8);
    layout->addLayout(row);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The mail button is the default, so Enter starts a mail.
    mail_->setDefault(true);
    mail_->setFocus();
}

// exec blocks until the window closes, so the dialog can live on the stack for just that time.
void showSupportDialog(QWidget* parent) {
    SupportDialog dialog(parent);
    dialog.exec();
}

} // namespace quillet
