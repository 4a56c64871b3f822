// The About box (dialog 100): the product, its version and a button with the system's web
// address that opens it in the browser.
#pragma once

#include <QDialog>

class QPushButton;

namespace quillet {

class CQuilletApp;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(const CQuilletApp& app, QWidget* parent = nullptr);
    QPushButton* webButton() const { return web_; }

private:
    QPushButton* web_ = nullptr;
};

void showAboutDialog(QWidget* parent, const CQuilletApp& app);

} // namespace quillet
