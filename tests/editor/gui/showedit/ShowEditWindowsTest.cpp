// The image properties dialog and the grid's cell tips on Qt's offscreen platform. The tip is
// driven tick by tick (no timed waits).
#include "editor/gui/showedit/GridTipDriver.h"
#include "editor/gui/showedit/ImagePropertiesDialog.h"
#include "editor/gui/showedit/InfoTipWindow.h"
#include "editor/res/Strings.h"
#include "platform/ui/Prompter.h"
#include "tests/editor/gui/GuiTests.h"

#include "tests/TestPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>

using platform::Answer;
using platform::ScriptedPrompter;
using namespace quillet;
namespace fs = std::filesystem;

namespace {

// toStdString converts to UTF-8.
std::string str(const QString& text) {
    return text.toStdString();
}

// Creates the parent folders first. The stream writes in binary mode and replaces any existing
// file.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Builds a mouse move with no buttons at the widget-local point and its matching global position.
// sendEvent delivers it at once, so the driver sees the position before the next tick.
void sendMove(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

// One temporary tree, made in initTestCase, serves all slots: show/img/a.png inside the show
// folder and elsewhere/out.wav outside it.
class ShowEditWindowsTest : public QObject {
    Q_OBJECT

private:
    // QTemporaryDir removes its folder when the test object is destroyed.
    QTemporaryDir temp;
    fs::path root() const { return fs::path(str(temp.path())); }

    // Every dialog gets root/show as the show folder, so the image is named relative to it as
    // img/a.png.
    ImagePropertiesData dataFor(const CShowItem& entry) const {
        return openImageProperties(entry, entry.image, (root() / "show").string(), "");
    }

private slots:
    void initTestCase() {
        QVERIFY(temp.isValid());
        fs::create_directories(root() / "show/img");
        fs::copy_file(fs::path(QUILLET_TEST_DATA_DIR) / "imaging/quarters.png",
                      root() / "show/img/a.png");
        writeFile(root() / "elsewhere/out.wav", "RIFF");
    }

    // The info text shows a line break after each <BR>. On OK the lines are joined with <BR>
    // again, so "one<BR>\ntwo\nthree" is stored as "one<BR>two<BR>three". The class changes from B
    // to A with no prompt.
    void opensWithTheEntryAndStoresItOnOk() {
        const CShowItem entry((root() / "show/img/a.png").string(), "one<BR>two", "", 'B', 1, 2);
        ScriptedPrompter prompter;
        ImagePropertiesDialog dialog(dataFor(entry), entry, prompter, {});
        QCOMPARE(dialog.windowTitle(), QString::fromUtf8(text(kImagePropertiesCaption).data()));
        QCOMPARE(dialog.nameLabel()->text(), QStringLiteral("img/a.png"));
        QCOMPARE(dialog.infoEdit()->toPlainText(), QStringLiteral("one<BR>\ntwo"));
        QVERIFY(dialog.classB()->isChecked());
        QVERIFY(!dialog.breakMarkerBox()->isChecked());

        dialog.infoEdit()->setPlainText(QStringLiteral("one<BR>\ntwo\nthree"));
        dialog.breakMarkerBox()->setChecked(true);
        dialog.classA()->setChecked(true);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.entry(), CShowItem(entry.image, "one<BR>two<BR>three", "", 'A', 1, 2));
        QCOMPARE(prompter.events().size(), std::size_t(0));
    }

    // The preview is 170 by 170 pixels on grey 176,176,176. The wide test picture leaves grey at
    // the top centre (85,0) but covers the middle (85,85), and a missing image leaves the middle
    // grey as well.
    void thePreviewShowsTheImageOnGrey() {
        const CShowItem entry((root() / "show/img/a.png").string(), "", "", 'A', 0, 0);
        ScriptedPrompter prompter;
        ImagePropertiesDialog dialog(dataFor(entry), entry, prompter, {});
        const QImage preview = dialog.preview()->pixmap().toImage();
        QCOMPARE(preview.size(), QSize(170, 170));
        // The test picture is wider than high: grey above and below it, picture in the middle.
        QCOMPARE(preview.pixelColor(85, 0), QColor(176, 176, 176));
        QVERIFY(preview.pixelColor(85, 85) != QColor(176, 176, 176));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A screenshot is saved only when QUILLET_SCREENSHOT_DIR is set.
        const QByteArray shot = qgetenv("QUILLET_SCREENSHOT_DIR");
        if (!shot.isEmpty()) dialog.grab().save(QString::fromUtf8(shot) + "/image-properties.png");

        const CShowItem missing((root() / "show/gone.png").string(), "", "", 'A', 0, 0);
        ImagePropertiesDialog grey(dataFor(missing), missing, prompter, {});
        QCOMPARE(grey.preview()->pixmap().toImage().pixelColor(85, 85), QColor(176, 176, 176));
    }

    // A sound outside the show folder is questioned. Answering No on focus loss clears the field,
    // and a second focus loss with the unchanged empty text asks nothing. After browsing, Yes
    // copies the file into the show folder.
    void theSoundIsCheckedOnFocusLossOnceAndAfterBrowsing() {
        const CShowItem entry((root() / "show/img/a.png").string(), "", "", 'A', 0, 0);
        // Answers are taken in order: No for the focus-loss question, Yes for the one after
        // browsing.
        ScriptedPrompter prompter({Answer::No, Answer::Yes});
        ImagePropertiesHooks hooks;
        std::string browsedFrom;
        hooks.chooseSound = [&](const std::string& start) -> std::optional<std::string> {
            browsedFrom = start;
            return (root() / "elsewhere/out.wav").string();
        };
        ImagePropertiesDialog dialog(dataFor(entry), entry, prompter, hooks);
        dialog.soundEdit()->setText(
            QString::fromStdString((root() / "elsewhere/out.wav").string()));
        QFocusEvent focusOut(QEvent::FocusOut);
        QApplication::sendEvent(dialog.soundEdit(), &focusOut);
        QCOMPARE(prompter.questionCount(), std::size_t(1));
        QCOMPARE(dialog.soundEdit()->text(), QString()); // No: dropped
        QApplication::sendEvent(dialog.soundEdit(), &focusOut);
        QCOMPARE(prompter.questionCount(), std::size_t(1)); // nothing changed: no second check

        QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
        // The browse hook starts in the show folder with a "*" pattern appended.
        QCOMPARE(browsedFrom, (root() / "show/*").string());
        QCOMPARE(prompter.questionCount(), std::size_t(2));
        // After the Yes, the field names the copy in the show folder rather than the picked file.
        QCOMPARE(str(dialog.soundEdit()->text()), (root() / "show/out.wav").string());
        QVERIFY(fs::exists(root() / "show/out.wav"));
        dialog.accept();
        QCOMPARE(dialog.entry().sound, (root() / "show/out.wav").string());
        // The sound now lies inside the show folder, so OK asks no third question.
        QCOMPARE(prompter.questionCount(), std::size_t(2)); // OK found it inside
    }

    // Counting ticks from a mouse move over the cell, ticks 1 to 7 keep the tip hidden, ticks 8 to
    // 100 show it and tick 101 hides it. Any move hides the tip and restarts the count, and
    // leaving the view hides it at once.
    void theCellTipShowsBetweenItsTicksAndHidesOnLeaving() {
        QWidget view;
        view.resize(400, 300);
        const QRect cell(0, 0, 100, 100);
        // The lookup gives a three-line tip only inside the 100 by 100 cell at the origin, and
        // nothing elsewhere.
        GridTipDriver driver(&view, [&](QPoint p) -> std::optional<std::string> {
            if (!cell.contains(p)) return std::nullopt;
            return "a.png<BR>/pictures<BR>12 KB";
        });
        // With the timer stopped, only the manual tick() calls advance the count, so no timed
        // waits are needed.
        driver.timer().stop(); // the test ticks by hand
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        InfoTipWindow* tip = driver.window();

        sendMove(&view, QPoint(50, 40));
        for (int i = 1; i < 8; ++i) {
            driver.tick();
            QVERIFY(!tip->isVisible());
        }
        driver.tick();
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->tip().lines.size(), std::size_t(3));
        // The tip appears at the pointer's x and 22 pixels below it: (50,40) gives (50,62).
        QCOMPARE(tip->pos(), QPoint(50, 62));
        const QImage shown = tip->grab().toImage();
        // Three pixels in from the right edge, at mid-height, the tip shows its background colour
        // 255,255,225.
        QCOMPARE(shown.pixelColor(shown.width() - 3, shown.height() / 2), QColor(255, 255, 225));
        const QByteArray shot = qgetenv("QUILLET_SCREENSHOT_DIR");
        if (!shot.isEmpty()) view.grab().save(QString::fromUtf8(shot) + "/cell-tip.png");

        // A one-pixel move is enough to hide the tip on the next tick and start the count again.
        sendMove(&view, QPoint(51, 40));
        driver.tick();
        QVERIFY(!tip->isVisible()); // moved
        for (int i = 2; i <= 8; ++i)
            driver.tick();
        QVERIFY(tip->isVisible());
        for (int i = 9; i <= 100; ++i)
            driver.tick();
        QVERIFY(tip->isVisible());
        driver.tick();
        QVERIFY(!tip->isVisible()); // after 100 ticks

        sendMove(&view, QPoint(60, 40));
        for (int i = 0; i < 8; ++i)
            driver.tick();
        QVERIFY(tip->isVisible());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&view, &leave);
        QVERIFY(!tip->isVisible());

        // Over no cell the lookup returns nothing, so twenty ticks never show the tip.
        sendMove(&view, QPoint(300, 200)); // over no cell
        for (int i = 0; i < 20; ++i)
            driver.tick();
        QVERIFY(!tip->isVisible());
    }

    // A tip asked for near the bottom-right corner of a 200 by 150 view is placed so that it fits
    // inside the view, and its top lies above the point.
    void aTipNearTheCornerStaysInside() {
        QWidget view;
        view.resize(200, 150);
        InfoTipWindow tip(&view);
        tip.showTip("a rather long first line of the tip<BR>second", QPoint(190, 140));
        QVERIFY(tip.geometry().right() < 200);
        QVERIFY(tip.geometry().bottom() < 150);
        QVERIFY(tip.geometry().top() < 140); // above the point
    }
};

QUILLET_GUI_TEST(ShowEditWindowsTest)
#include "ShowEditWindowsTest.moc"
