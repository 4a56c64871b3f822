// The Support window (dialog 165): the maker's notes, a button that starts the user's e-mail
// program with a new message to the support address, and the web site.
#pragma once

#include <QDialog>
#include <QUrl>

#include <string_view>

class QPushButton;

namespace quillet {

inline constexpr std::string_view kSupportMailAddress = "support@orvane.example";

// The subject of a support message: the product and its version, and the operating system.
QString supportMailSubject(std::string_view buildText, std::string_view fileVersion,
                           std::string_view operatingSystem);
// The mailto address of a new support message with that subject; the subject is encoded, so
// whatever it holds stays the subject.
QUrl supportMailUrl(const QString& subject);

class SupportDialog : public QDialog {
    Q_OBJECT
public:
    explicit SupportDialog(QWidget* parent = nullptr);
    QPushButton* mailButton() const { return mail_; }
    QPushButton* webButton() const { return web_; }
    QUrl mailUrl() const { return mailUrl_; }

private:
    QPushButton* mail_ = nullptr;
    QPushButton* web_ = nullptr;
    QUrl mailUrl_;
};

void showSupportDialog(QWidget* parent);

} // namespace quillet
