// The help viewer on the offscreen platform: pages opened by name, links between pages followed
// and retraced, web and mail links handed to the opener and nothing else, one window reused.
#include "editor/gui/help/HelpViewer.h"
#include "tests/TestPaths.h"
#include "tests/editor/gui/GuiTests.h"
#include "tests/editor/gui/TableTexts.h"
#include "tests/editor/gui/WindowChecks.h"

#include <QListWidget>
#include <QMessageBox>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

using namespace quillet;
using namespace quillet::gui_tests;

namespace {

// The path is joined at compile time from the build's share directory, and every test opens the
// viewer on the installed pages in it.
const QString kHelpFolder = QStringLiteral(QUILLET_SHARE_DIR "/quillet/help");

// The viewer's tool button with the table's text (its mnemonic marker left out).
QToolButton* button(QWidget& window, StringId label) {
    // Mnemonic markers are stripped from both the table text and each button's text, so "&Back"
    // and "Back" compare equal whichever side carries the marker.
    const QString text = tableText(label).remove('&');
    for (QToolButton* b : window.findChildren<QToolButton*>())
        if (b->text().remove('&') == text) return b;
    // Callers use the result without checking, so each label passed here must belong to a tool
    // button the viewer shows.
    return nullptr;
}

} // namespace

class HelpViewerTest : public QObject {
    Q_OBJECT

private slots:
    void theHelpFolderIsTheInstalledOne() {
        // Canonical paths are compared so that symbolic links or trailing separators in either
        // spelling do not make the same folder look different.
        QCOMPARE(QFileInfo(HelpViewer::installedHelpFolder()).canonicalFilePath(),
                 QFileInfo(kHelpFolder).canonicalFilePath());
    }

    void aPageNameIsAPlainFileNameOfAnInstalledPage() {
        struct Case {
            const char* name;
            bool found;
        };
        // A fragment after the file name still counts as found, while parent steps with either
        // separator, absolute paths, the empty name and ".." must all be refused.
        const Case cases[] = {
            {"index.htm", true},
            {"help_mode.htm#tips", true},
            {"no_such.htm", false},
            {"../tips.txt", false},
            {"/etc/passwd", false},
            {"..\\tips.txt", false},
            {"", false},
            {"..", false},
        };
        // An empty result from pageFile means no page, so for "no_such.htm" (found false)
        // isEmpty() must be true and the check passes.
        for (const Case& c : cases)
            QVERIFY2(HelpViewer::pageFile(kHelpFolder, c.name).isEmpty() != c.found, c.name);
    }

    void opensAPageFollowsALinkWithTheKeyboardAndGoesBack() {
        HelpViewer viewer(kHelpFolder);
        // The viewer is shown so the browser can take focus and receive the key clicks below.
        viewer.show();
        QVERIFY(viewer.showPage("help_explorer.htm"));
        QCOMPARE(viewer.currentPage(), QString("help_explorer.htm"));
        QCOMPARE(viewer.browser()->documentTitle(), QString("The explorer bar"));
        QCOMPARE(viewer.topics()->currentItem()->text(), QString("The explorer bar"));
        // Back starts disabled because the first page opened has no history behind it.
        QVERIFY(!button(viewer, kHelpViewerBack)->isEnabled());

        // The first link of the page is "Contents" in its header.
        viewer.browser()->setFocus();
        // Tab moves focus onto the first link and Return follows it, as a keyboard user would.
        QTest::keyClick(viewer.browser(), Qt::Key_Tab);
        QTest::keyClick(viewer.browser(), Qt::Key_Return);
        QCOMPARE(viewer.currentPage(), QString("index.htm"));
        QVERIFY(button(viewer, kHelpViewerBack)->isEnabled());

        // Going back re-enables Forward, and Forward then returns to the page that was left.
        QTest::mouseClick(button(viewer, kHelpViewerBack), Qt::LeftButton);
        QCOMPARE(viewer.currentPage(), QString("help_explorer.htm"));
        QVERIFY(button(viewer, kHelpViewerForward)->isEnabled());
        QTest::mouseClick(button(viewer, kHelpViewerForward), Qt::LeftButton);
        QCOMPARE(viewer.currentPage(), QString("index.htm"));

        // A refused name returns false and leaves the current page as it was.
        QVERIFY(!viewer.showPage("../tips.txt"));
        QCOMPARE(viewer.currentPage(), QString("index.htm"));
        savePictureWhenAsked(&viewer, "help-viewer");
    }

    void theTopicListOpensItsPagesWithTheContentsFirst() {
        HelpViewer viewer(kHelpFolder);
        QListWidget* topics = viewer.topics();
        QVERIFY(topics->count() >= 30);
        // Each topic item keeps its page's file name under Qt::UserRole, and the contents page
        // comes first.
        QCOMPARE(topics->item(0)->data(Qt::UserRole).toString(), QString("index.htm"));
        const auto found =
            topics->findItems("The two modes: browser mode and show mode", Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // Only making the item current is needed to open its page; no click is sent.
        topics->setCurrentItem(found.front());
        QCOMPARE(viewer.currentPage(), QString("help_mode.htm"));
        QTest::mouseClick(button(viewer, kHelpViewerContents), Qt::LeftButton);
        QCOMPARE(viewer.currentPage(), QString("index.htm"));
        // Contents also moves the topic selection back to row 0, keeping list and page in step.
        QCOMPARE(topics->currentRow(), 0);
    }

    void webAndMailLinksGoToTheOpenerAndNothingElseLeaves() {
        QList<QUrl> opened;
        // The opener records each URL it is handed and reports success, so the test sees exactly
        // what left the viewer.
        HelpViewer viewer(kHelpFolder, nullptr, [&](const QUrl& url) {
            opened << url;
            return true;
        });
        viewer.showPage("index.htm");
        // Only the first three links carry a web scheme with a host or a mail address; the bare
        // "mailto:" and the host-less http link must be held back like the other schemes and
        // relative paths.
        const QStringList links = {
            "https://www.orvane.example/news",
            "http://www.orvane.example",
            "mailto:a@b.example",
            "file:///etc/passwd",
            "../tips.txt",
            "javascript:alert(1)",
            "ftp://host/file",
            "smb://server/share",
            "mailto:",
            "http:///nohost",
        };
        for (const QString& link : links)
            emit viewer.browser()->anchorClicked(QUrl(link));
        QCOMPARE(opened,
                 (QList<QUrl>{QUrl("https://www.orvane.example/news"),
                              QUrl("http://www.orvane.example"), QUrl("mailto:a@b.example")}));
        QCOMPARE(viewer.currentPage(), QString("index.htm"));
        // A relative page link is followed inside the viewer, and currentPage reports it without
        // the fragment.
        emit viewer.browser()->anchorClicked(QUrl("help_mode.htm#top"));
        QCOMPARE(viewer.currentPage(), QString("help_mode.htm"));
    }

    void oneViewerWindowServesEveryPage() {
        QWidget main;
        // The shared viewer is created on first use; the second call must reuse that same window
        // rather than open another.
        openHelpPage(&main, "index.htm");
        HelpViewer* first = sharedHelpViewer();
        QVERIFY(first && first->isVisible());
        openHelpPage(&main, "stepbystep_tutorial.htm");
        QCOMPARE(sharedHelpViewer(), first);
        QCOMPARE(first->currentPage(), QString("stepbystep_tutorial.htm"));

        QString said;
        // The handler is registered before the call that raises the modal box, since the box would
        // otherwise block the test.
        whenModalOpens([&](QWidget* box) {
            said = qobject_cast<QMessageBox*>(box)->text();
            box->close();
        });
        openHelpPage(&main, "missing.htm");
        QCOMPARE(said, tableTextWith(kHelpPageNotInstalled, {"missing.htm"}));
        // A missing page only produces the message; the viewer stays on the page it had.
        QCOMPARE(first->currentPage(), QString("stepbystep_tutorial.htm"));
    }

    void everyControlHasANameInANaturalTabOrder() {
        HelpViewer viewer(kHelpFolder);
        QVERIFY2(unnamedControls(&viewer).isEmpty(),
                 qPrintable(unnamedControls(&viewer).join(", ")));
        const QList<QWidget*> order = {
            button(viewer, kHelpViewerBack), button(viewer, kHelpViewerForward),
            button(viewer, kHelpViewerContents), viewer.topics(), viewer.browser()};
        // Tabbing from the Back button must visit the three buttons, the topic list and the
        // browser in that order.
        QCOMPARE(tabOrder(order.front(), order), order);
    }
};

QUILLET_GUI_TEST(HelpViewerTest)
#include "HelpViewerTest.moc"
