// The program's help viewer: one window with the help pages (HTML files in the installed help
// folder), a list of their topics, and Back, Forward and Contents. Links between pages stay in
// the viewer; web and mail links go to the user's browser or mail program.
#pragma once

#include "editor/gui/help/ExternalLinks.h"

#include <QString>
#include <QWidget>

class QListWidget;
class QTextBrowser;
class QToolButton;

namespace quillet {

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    // helpFolder holds the pages; web links go to the opener, by default openWebAddress.
    explicit HelpViewer(QString helpFolder, QWidget* parent = nullptr, UrlOpener opener = {});

    // The help folder installed with the program: <exe dir>/../share/quillet/help.
    static QString installedHelpFolder();
    // The file of a page ("index.htm", "help_mode.htm#tips") in the folder; empty when the name
    // is not a plain file name or no such page is installed.
    static QString pageFile(const QString& helpFolder, const QString& pageName);

    // Shows the page; false, changing nothing, when it is not installed.
    bool showPage(const QString& pageName);
    // The file name of the page shown ("help_mode.htm"); empty before the first.
    QString currentPage() const;

    QTextBrowser* browser() const { return browser_; }
    QListWidget* topics() const { return topics_; }

private:
    void buildTopics();
    void followLink(const QUrl& link);
    void pageChanged(const QUrl& page);
    bool isInHelpFolder(const QString& file) const;

    QString helpFolder_;
    UrlOpener opener_;
    QTextBrowser* browser_ = nullptr;
    QListWidget* topics_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QToolButton* contents_ = nullptr;
};

// Opens the page in the program's one help viewer, which it creates on first use and raises
// afterwards; a page that is not installed gets a message over the parent instead.
void openHelpPage(QWidget* parent, const QString& pageName);

// The help viewer openHelpPage uses, or null while there is none.
HelpViewer* sharedHelpViewer();

} // namespace quillet
