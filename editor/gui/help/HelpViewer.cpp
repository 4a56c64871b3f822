/*
 * A help window that shows HTML pages from one folder in a QTextBrowser beside a list of topics.
 * buildTopics fills the list from the pages' titles. Picking a topic, the contents button and
 * openHelpPage all go through showPage, which accepts only plain file names in the folder. Clicked
 * links reach followLink, since the browser opens none itself; they go to the URL opener or stay
 * in the viewer when they name a file inside the folder. pageChanged keeps the window title and
 * the selected topic in step with the browser, and one shared viewer is reused by openHelpPage
 * while it exists.
 */
#include "editor/gui/help/HelpViewer.h"

#include "editor/gui/common/MessageBoxPrompter.h"
#include "editor/gui/common/QtText.h"
#include "editor/res/Strings.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace quillet {

namespace {

constexpr char kContentsPage[] = "index.htm";

// The text of a page's <title>, with its character references resolved; the file name when it
// has none.
QString pageTitle(const QString& file) {
    QFile page(file);
    // A page that cannot be read is listed under its file name.
    if (!page.open(QIODevice::ReadOnly)) return QFileInfo(file).fileName();
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    // Only the first 64 KiB are searched, and the lazy match takes the first title element; its
    // content is read as HTML, so references such as &amp; come out as characters.
    const auto match = title.match(QString::fromUtf8(page.read(64 * 1024)));
    const QString text = match.hasMatch()
                             ? QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText()
                             : QString();
    // simplified turns line breaks and runs of spaces inside the title into single spaces.
    return text.trimmed().isEmpty() ? QFileInfo(file).fileName() : text.simplified();
}

QToolButton* toolButton(const QString& text, const char* iconName, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setIcon(QIcon::fromTheme(QString::fromLatin1(iconName)));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// With no opener given, links go through openWebAddress, and so through the scheme check and the
// program-wide opener.
HelpViewer::HelpViewer(QString helpFolder, QWidget* parent, UrlOpener opener)
    : QWidget(parent, Qt::Window), helpFolder_(QDir::cleanPath(std::move(helpFolder))),
      opener_(opener ? std::move(opener) : UrlOpener(openWebAddress)) {
    setWindowTitle(qtext(kHelpViewerTitle));
    back_ = toolButton(qtext(kHelpViewerBack), "go-previous", this);
    back_->setShortcut(QKeySequence::Back);
    forward_ = toolButton(qtext(kHelpViewerForward), "go-next", this);
    forward_->setShortcut(QKeySequence::Forward);
    contents_ = toolButton(qtext(kHelpViewerContents), "go-home", this);

    topics_ = new QListWidget(this);
    topics_->setAccessibleName(qtext(kHelpViewerTopics));
    browser_ = new QTextBrowser(this);
    browser_->setAccessibleName(qtext(kHelpViewerPage));
    browser_->setOpenLinks(false); // every link goes through followLink
    browser_->setSearchPaths({helpFolder_});

    auto* bar = new QHBoxLayout;
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addWidget(contents_);
    bar->addStretch(1);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(topics_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 660});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);
    resize(900, 640);

    // Back and forward start disabled; the browser's availability signals connected below switch
    // them on and off.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(contents_, &QToolButton::clicked, this, [this] { showPage(kContentsPage); });
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpViewer::pageChanged);
    // A null current item, as when the list changes, is ignored.
    connect(topics_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item) showPage(item->data(Qt::UserRole).toString());
    });
    buildTopics();
}

QString HelpViewer::installedHelpFolder() {
    // The folder is found from the executable's, e.g. /opt/q/bin gives /opt/q/share/quillet/help.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/quillet/help"));
}

QString HelpViewer::pageFile(const QString& helpFolder, const QString& pageName) {
    // Everything from '#' on is ignored here, so "intro.htm#setup" checks intro.htm.
    const QString name = pageName.section(QLatin1Char('#'), 0, 0);
    // A page name is a plain file name; anything with a folder part is not one of ours.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    const QString file = QDir(helpFolder).filePath(name);
    // A name that is not an existing regular file in the folder gives an empty string, which
    // callers read as no such page.
    return QFileInfo(file).isFile() ? file : QString();
}

bool HelpViewer::showPage(const QString& pageName) {
    const QString file = pageFile(helpFolder_, pageName);
    if (file.isEmpty()) return false;
    QUrl url = QUrl::fromLocalFile(file);
    // The anchor goes into the URL's fragment, so "intro.htm#setup" opens intro.htm at setup.
    if (pageName.contains(QLatin1Char('#'))) url.setFragment(pageName.section(QLatin1Char('#'), 1));
    // Choosing the page and anchor already shown leaves the browser untouched.
    if (url != browser_->source()) browser_->setSource(url);
    return true;
}

QString HelpViewer::currentPage() const {
    // Only the file name of the source, without folder or fragment.
    return browser_->source().fileName();
}

void HelpViewer::buildTopics() {
    struct Topic {
        QString title;
        QString page;
    };
    std::vector<Topic> list;
    const QStringList pages = QDir(helpFolder_)
                                  .entryList({QStringLiteral("*.htm"), QStringLiteral("*.html")},
                                             QDir::Files | QDir::Readable, QDir::Name);
    // Every page is opened once for its title, reading up to 64 KiB each.
    for (const QString& page : pages)
        list.push_back({pageTitle(QDir(helpFolder_).filePath(page)), page});
    // The contents first, then the topics in the order of their titles.
    std::stable_sort(list.begin(), list.end(), [](const Topic& a, const Topic& b) {
        const bool aContents = a.page == QLatin1String(kContentsPage);
        const bool bContents = b.page == QLatin1String(kContentsPage);
        // index.htm sorts before every other page; the rest compare by title, and stable_sort
        // keeps entryList's name order for equal titles.
        if (aContents != bContents) return aContents;
        return QString::localeAwareCompare(a.title, b.title) < 0;
    });
    for (const Topic& topic : list) {
        auto* item = new QListWidgetItem(topic.title, topics_);
        item->setData(Qt::UserRole, topic.page);
        item->setToolTip(topic.page);
    }
}

bool HelpViewer::isInHelpFolder(const QString& file) const {
    // Canonical paths resolve symbolic links and ".." parts, and are empty for a path that does
    // not exist, which makes the check fail.
    const QString folder = QFileInfo(helpFolder_).canonicalFilePath();
    const QString canonical = QFileInfo(file).canonicalFilePath();
    // The added '/' keeps a sibling folder such as help2 from counting as inside help.
    return !folder.isEmpty() && !canonical.isEmpty() &&
           canonical.startsWith(folder + QLatin1Char('/'));
}

void HelpViewer::followLink(const QUrl& link) {
    // Relative links are resolved against the page shown, so "other.htm" from help/a.htm becomes
    // help/other.htm.
    const QUrl target = browser_->source().resolved(link);
    if (isWebAddress(target)) {
        // An opener that fails is reported to the user with the address, query removed.
        if (!opener_(target))
            MessageBoxPrompter(this).showMessage(
                textWith(kAddressNotOpened, ss(target.toDisplayString(QUrl::RemoveQuery))),
                platform::MessageKind::Error);
        return;
    }
    // Pages and anchors of the help folder stay in the viewer; anything else is not followed.
    if (target.isLocalFile() && isInHelpFolder(target.toLocalFile()) &&
        QFileInfo(target.toLocalFile()).isFile())
        browser_->setSource(target);
}

void HelpViewer::pageChanged(const QUrl& page) {
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? qtext(kHelpViewerTitle)
                                   : qtext(kHelpViewerTitle) + QStringLiteral(" - ") + title);
    // The new source: while the signal runs, source() may still name the page before.
    const QSignalBlocker quiet(topics_);
    for (int row = 0; row < topics_->count(); ++row) {
        // Topics are matched by file name alone; a page not in the list leaves no topic selected.
        if (topics_->item(row)->data(Qt::UserRole).toString() == page.fileName()) {
            topics_->setCurrentRow(row);
            return;
        }
    }
    topics_->setCurrentRow(-1);
}

namespace {
QPointer<HelpViewer>& sharedViewer() {
    // The QPointer becomes null when the viewer is deleted, so the next openHelpPage builds a new
    // one.
    static QPointer<HelpViewer> viewer;
    return viewer;
}
} // namespace

HelpViewer* sharedHelpViewer() {
    return sharedViewer().data();
}

void openHelpPage(QWidget* parent, const QString& pageName) {
    const QString folder = HelpViewer::installedHelpFolder();
    // The page is checked before any window is made, so a missing page only brings a message.
    if (HelpViewer::pageFile(folder, pageName).isEmpty()) {
        MessageBoxPrompter(parent).showMessage(textWith(kHelpPageNotInstalled, ss(pageName)),
                                               platform::MessageKind::Information);
        return;
    }
    QPointer<HelpViewer>& viewer = sharedViewer();
    // The viewer gets the caller's top-level window as parent, while its Qt::Window flag keeps it
    // a window of its own.
    if (!viewer) viewer = new HelpViewer(folder, parent ? parent->window() : nullptr);
    viewer->showPage(pageName);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

} // namespace quillet
