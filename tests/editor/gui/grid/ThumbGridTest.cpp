// The thumbnail grid on Qt's offscreen platform: what its cells look like on the screen, how a
// production run ends, the busy guard, and the grid as a list in the accessible tree.
#include "editor/app/CQuilletApp.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/gui/grid/GridPainting.h"
#include "editor/gui/showedit/GridTipDriver.h"
#include "editor/gui/showedit/InfoTipWindow.h"
#include "editor/views/CThumbList.h"
#include "platform/system/TimingTrace.h"
#include "platform/ui/Prompter.h"
#include "tests/editor/gui/GuiTests.h"
#include "tests/editor/gui/grid/GridFixture.h"
#include "tests/support/TestFiles.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using quillet::CQuilletView;
using quillet::grid_tests::Grid;
using quillet::grid_tests::writePicture;
using testing_support::TempDir;

namespace {

QColor pixelAt(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

// What the viewport was asked to paint.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

} // namespace

class ThumbGridTest : public QObject {
    Q_OBJECT

private slots:
    void cellsArePaintedWhereTheLayoutPutsThem() {
        Grid grid;
        const std::string folder = grid.folder("photos");
        writePicture(grid.dir / "photos/a-blue.png", {300, 200}, QColor(0, 0, 255));
        testing_support::writeFile(grid.dir / "photos/b-broken.jpg", "not a picture");
        writePicture(grid.dir / "photos/c-small.png", {50, 40}, QColor(0, 255, 0));
        grid.runTo(folder);
        QCOMPARE(grid.thumbs().count(), std::size_t{3});
        grid.view->selectItem(0, false);

        const QImage shot = grid.view->viewport()->grab().toImage();
        const QColor white(255, 255, 255), grey(0x80, 0x80, 0x80), selected(0xC0, 0x80, 0x40);
        struct Case {
            const char* what;
            QPoint at;
            QColor colour;
        };
        const Case cases[] = {
            {"ground left of the first cell", {0, 50}, white},
            {"ground above the first cell", {50, 0}, white},
            {"selected cell's fill", {2, 2}, selected},
            {"selected cell's picture", {50, 50}, QColor(0, 0, 255)},
            {"ground between the first two columns", {100, 50}, white},
            {"frame of a cell not made", {101, 50}, grey},
            {"frame's bottom edge", {150, 99}, grey},
            {"inside a cell not made", {150, 50}, white},
            {"grey fill of a small picture's cell", {203, 3}, grey},
            {"small picture kept at its size, centred", {250, 50}, QColor(0, 255, 0)},
            {"left of the small picture", {201 + 23, 50}, grey},
            {"ground below the first row", {50, 100}, white},
        };
        for (const Case& c : cases)
            QVERIFY2(pixelAt(shot, c.at.x(), c.at.y()) == c.colour,
                     qPrintable(QStringLiteral("%1 at (%2, %3) is %4")
                                    .arg(QLatin1String(c.what))
                                    .arg(c.at.x())
                                    .arg(c.at.y())
                                    .arg(pixelAt(shot, c.at.x(), c.at.y()).name())));
    }

    void namesAreShortenedToTheCell() {
        const QFontMetrics metrics(quillet::cellNameFont());
        const QString longName = QStringLiteral("a-very-long-clip-name-that-never-fits.avi");
        const QString cut = quillet::shortenedToWidth(longName, metrics, 60);
        QVERIFY(metrics.horizontalAdvance(cut) <= 60);
        QVERIFY(cut.endsWith(QLatin1String("..")));
        // Each step takes 4 characters and adds "..": what remains is the start of the name.
        QVERIFY(longName.startsWith(cut.left(cut.size() - 2)));
        QCOMPARE((longName.size() - (cut.size() - 2)) % 2, 0);
        QCOMPARE(quillet::shortenedToWidth(QStringLiteral("a.avi"), metrics, 60),
                 QStringLiteral("a.avi"));
    }

    void aStoppedRunSendsNothingIntoARefilledList() {
        Grid grid;
        const std::string folder = grid.folder("many");
        for (int i = 0; i < 40; ++i)
            writePicture(grid.dir / ("many/p" + std::to_string(100 + i) + ".png"), {400, 300},
                         QColor(200, 10, 10));
        QVERIFY(grid.view->startProduction(folder, true));
        // The worker makes cells while the GUI thread takes none of its reports; once it has
        // sent one, the run is stopped, and what it made is taken now.
        QVERIFY(grid.view->waitForUntakenCell(std::chrono::minutes(1)));
        grid.view->stopProduction();
        QVERIFY(!grid.view->productionRunning());
        QVERIFY(!grid.app.busy());
        QVERIFY(grid.thumbs().count() > 0 && grid.thumbs().item(0)->loaded());
        // The list is refilled with the same files; nothing of the stopped run may land there.
        grid.thumbs().clear();
        QVERIFY(grid.thumbs().scan(folder));
        QCOMPARE(grid.thumbs().count(), std::size_t{40});
        // Whatever the stopped run had posted to the GUI thread is delivered now.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        for (std::size_t i = 0; i < grid.thumbs().count(); ++i)
            QVERIFY2(!grid.thumbs().item(i)->loaded(), grid.thumbs().item(i)->path.c_str());
    }

    // Once the run's cells arrive, each one repaints its own rectangle: after the paint of the
    // new list the viewport is not painted whole again until the run ends (the progress
    // reports once laid every cell out anew, a full repaint every tenth cell).
    void arrivingCellsRepaintOnlyTheirOwnRectangles() {
        Grid grid;
        const std::string folder = grid.folder("arrive");
        for (int i = 0; i < 60; ++i)
            writePicture(grid.dir / ("arrive/p" + std::to_string(100 + i) + ".png"), {400, 300},
                         QColor(20, 120, 10));
        class Watch : public QObject {
        public:
            explicit Watch(Grid& grid) : grid_(grid) {
                grid.view->viewport()->installEventFilter(this);
            }
            int fullPaintsAfterTheList = 0;

        protected:
            bool eventFilter(QObject*, QEvent* event) override {
                // The vertical scroll bar that the list brings narrows the viewport: the paint
                // after that resize is whole, whether it comes before or after the list's.
                if (event->type() == QEvent::Resize) resized_ = true;
                if (event->type() != QEvent::Paint || !grid_.view->productionRunning() ||
                    grid_.thumbs().count() == 0)
                    return false;
                // The first paint of the list is whole (it was laid out anew).
                if (!listPainted_ || resized_) {
                    listPainted_ = true;
                    resized_ = false;
                    return false;
                }
                const QRect whole = grid_.view->viewport()->rect();
                if (QRegion(whole).subtracted(static_cast<QPaintEvent*>(event)->region()).isEmpty())
                    ++fullPaintsAfterTheList;
                return false;
            }

        private:
            Grid& grid_;
            bool listPainted_ = false;
            bool resized_ = false;
        } watch(grid);
        grid.runTo(folder);
        QCOMPARE(grid.thumbs().count(), std::size_t{60});
        QCOMPARE(watch.fullPaintsAfterTheList, 0);
    }

    // A paint asked for goes before the run's reports waiting behind it: a steady stream of
    // reports once held the grid's first paint back until the whole run had ended.
    void aPaintAskedForGoesBeforeTheReportsOfTheRun() {
        Grid grid;
        const std::string folder = grid.folder("first");
        for (int i = 0; i < 8; ++i)
            writePicture(grid.dir / ("first/p" + std::to_string(100 + i) + ".png"), {300, 200},
                         QColor(200, 120, 10));
        QCoreApplication::processEvents(); // the view's first paints
        class Watch : public QObject {
        public:
            explicit Watch(Grid& grid) : grid_(grid) {
                grid.view->viewport()->installEventFilter(this);
            }
            std::vector<std::size_t> cellsAtPaint;

        protected:
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint) cellsAtPaint.push_back(grid_.thumbs().count());
                return false;
            }

        private:
            Grid& grid_;
        } watch(grid);
        grid.view->viewport()->update();
        QVERIFY(grid.view->startProduction(folder, true));
        // The run has listed the folder and made a cell while the GUI thread took nothing.
        QVERIFY(grid.view->waitForUntakenCell(std::chrono::minutes(1)));
        QTRY_VERIFY_WITH_TIMEOUT(!grid.view->productionRunning(), 60000);
        QVERIFY(!watch.cellsAtPaint.empty());
        QCOMPARE(watch.cellsAtPaint.front(), std::size_t{0}); // painted before the list came
        QCOMPARE(grid.thumbs().count(), std::size_t{8});
    }

    // The moments of showing a folder go into a timing trace when one is given, in the order
    // they happen, once per folder; the program's own trace stays off unless asked for.
    void showingAFolderMarksItsMomentsInTheTrace() {
        Grid grid;
        const std::string folder = grid.folder("traced");
        for (int i = 0; i < 12; ++i)
            writePicture(grid.dir / ("traced/p" + std::to_string(100 + i) + ".png"), {300, 200},
                         QColor(10, 10, 200));
        const std::filesystem::path file = grid.dir / "trace.txt";
        platform::TimingTrace trace(file.string());
        grid.view->setTimingTrace(&trace);
        grid.view->openFolder(folder);
        QTRY_VERIFY_WITH_TIMEOUT(!grid.view->productionRunning(), 60000);
        QTRY_VERIFY(testing_support::readFile(file).find("first-screen-pictures") !=
                    std::string::npos);
        const auto namesIn = [&file] {
            std::vector<std::string> names;
            std::istringstream lines(testing_support::readFile(file));
            for (std::string line; std::getline(lines, line);) {
                const std::size_t blank = line.find(' ');
                names.push_back(line.substr(0, blank));
                // Seconds since the process started, never negative.
                if (blank == std::string::npos || std::stod(line.substr(blank + 1)) < 0)
                    names.push_back("bad line: " + line);
            }
            return names;
        };
        const std::vector<std::string> once = {"folder-chosen", "folder-listed", "first-grid-paint",
                                               "all-thumbnails", "first-screen-pictures"};
        std::vector<std::string> names = namesIn();
        // The run's end may come before the first paint (a quick run); the paints are in
        // their order, after the choice.
        QVERIFY(std::is_permutation(names.begin(), names.end(), once.begin(), once.end()));
        QCOMPARE(names.front(), once.front());
        const auto at = [&names](const char* name) {
            return std::find(names.begin(), names.end(), name) - names.begin();
        };
        QVERIFY(at("folder-listed") < at("first-grid-paint"));
        QVERIFY(at("first-grid-paint") < at("first-screen-pictures"));
        // Paints and a refresh later add nothing; another folder starts the marks again.
        grid.view->viewport()->repaint();
        grid.view->refresh();
        QTRY_VERIFY_WITH_TIMEOUT(!grid.view->productionRunning(), 60000);
        grid.view->viewport()->repaint();
        QCOMPARE(namesIn().size(), once.size());
        grid.view->openFolder(folder);
        QTRY_VERIFY_WITH_TIMEOUT(!grid.view->productionRunning(), 60000);
        grid.view->viewport()->repaint();
        QCOMPARE(namesIn().size(), 2 * once.size());

        // Without QUILLET_TRACE the program's trace writes nothing.
        if (qEnvironmentVariableIsSet("QUILLET_TRACE")) QSKIP("QUILLET_TRACE is set");
        QVERIFY(!platform::TimingTrace::program().on());
    }

    // Choosing another folder while a run makes pictures: the grid turns to it at once, without
    // waiting for the pictures being decoded, and only the new folder's cells fill.
    void anotherFolderIsShownWithoutWaitingForTheRun() {
        Grid grid;
        const std::string first = grid.folder("first");
        for (int i = 0; i < 40; ++i)
            writePicture(grid.dir / ("first/p" + std::to_string(100 + i) + ".png"), {800, 600},
                         QColor(200, 10, 10));
        const std::string second = grid.folder("second");
        for (int i = 0; i < 5; ++i)
            writePicture(grid.dir / ("second/q" + std::to_string(i) + ".png"));
        grid.view->openFolder(first);
        QVERIFY(grid.view->waitForUntakenCell(std::chrono::minutes(1)));
        grid.view->openFolder(second);
        // At once: the view is on the new folder and its run has started.
        QCOMPARE(grid.view->folder(), second);
        QVERIFY(grid.view->productionRunning());
        QCOMPARE(grid.thumbs().count(), std::size_t{0});
        QTRY_VERIFY_WITH_TIMEOUT(!grid.view->productionRunning(), 60000);
        QCOMPARE(grid.thumbs().count(), std::size_t{5});
        for (std::size_t i = 0; i < grid.thumbs().count(); ++i) {
            QCOMPARE(std::filesystem::path(grid.thumbs().item(i)->path).parent_path().string(),
                     second);
            QVERIFY(grid.thumbs().item(i)->loaded());
        }
        QVERIFY(!grid.app.busy());
    }

    // Only the cells near those in sight keep their pictures; scrolled back, a cell's picture
    // is read again and painted.
    void picturesFarOutOfSightAreLetGoAndReadAgain() {
        Grid grid;
        grid.view->setPictureBudget(1); // the least: the rows in sight and a screen either side
        const std::string folder = grid.folder("long");
        for (int i = 0; i < 60; ++i)
            writePicture(grid.dir / ("long/p" + std::to_string(100 + i) + ".png"), {60, 40},
                         QColor(30, 90, 150));
        grid.runTo(folder);
        QCOMPARE(grid.thumbs().count(), std::size_t{60});
        // 3 columns, 3 rows in sight and two screens below them: 27 cells keep their pictures.
        for (std::size_t i = 0; i < grid.thumbs().count(); ++i)
            QVERIFY2(grid.thumbs().item(i)->loaded(), grid.thumbs().item(i)->path.c_str());
        const auto withPicture = [&] {
            std::size_t count = 0;
            for (std::size_t i = 0; i < grid.thumbs().count(); ++i)
                count += grid.thumbs().item(i)->content.picture != nullptr;
            return count;
        };
        QCOMPARE(withPicture(), std::size_t{27});
        QVERIFY(grid.thumbs().item(59)->pictureDropped());
        const auto cellColour = [&](std::size_t index) {
            const QRect cell = grid.view->cellViewportRect(index);
            return pixelAt(grid.view->viewport()->grab().toImage(), cell.center().x(),
                           cell.center().y());
        };
        grid.view->verticalScrollBar()->setValue(grid.view->verticalScrollBar()->maximum());
        // The last cells are read again and painted; the first ones let theirs go.
        QTRY_VERIFY_WITH_TIMEOUT(!grid.thumbs().item(59)->pictureDropped(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(cellColour(59), QColor(30, 90, 150), 60000);
        QVERIFY(grid.thumbs().item(0)->pictureDropped());
        QVERIFY(withPicture() <= 27);
        grid.view->verticalScrollBar()->setValue(0);
        QTRY_VERIFY_WITH_TIMEOUT(!grid.thumbs().item(0)->pictureDropped(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(cellColour(0), QColor(30, 90, 150), 60000);
        QVERIFY(grid.thumbs().item(59)->pictureDropped());
    }

    void escapeStopsTheRunAndKeepsTheCellsMade() {
        Grid grid;
        const std::string folder = grid.folder("esc");
        for (int i = 0; i < 60; ++i)
            writePicture(grid.dir / ("esc/p" + std::to_string(100 + i) + ".png"), {800, 600},
                         QColor(10, 10, 200));
        QSignalSpy running(grid.view.get(), &CQuilletView::productionRunningChanged);
        QVERIFY(grid.view->startProduction(folder, true));
        QTRY_VERIFY_WITH_TIMEOUT(grid.thumbs().count() > 0 && grid.thumbs().item(0)->loaded(),
                                 60000);
        QTest::keyClick(grid.view.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!grid.view->productionRunning(), 60000);
        QVERIFY(grid.thumbs().item(0)->loaded());
        QCOMPARE(running.count(), 2);
        QCOMPARE(running.at(1).at(0).toBool(), false);
    }

    void theBusyGuardDefersOrRefuses() {
        Grid grid;
        const std::string folder = grid.folder("guard");
        for (int i = 0; i < 30; ++i)
            writePicture(grid.dir / ("guard/p" + std::to_string(100 + i) + ".png"), {800, 600},
                         QColor(10, 200, 10));
        // Asked and answered No: refused, the run goes on.
        QVERIFY(grid.view->startProduction(folder, true));
        grid.prompter.queue(platform::Answer::No);
        bool ran = false;
        QVERIFY(!grid.view->guard([&] { ran = true; }, true, true));
        QCOMPARE(grid.prompter.events().size(), std::size_t{1});
        QVERIFY(grid.view->productionRunning());
        // May not cancel: refused without a question.
        QVERIFY(!grid.view->guard([&] { ran = true; }, false, false));
        // May cancel: the run stops and the command runs once it has ended.
        QVERIFY(!grid.view->guard([&] { ran = true; }, true, false));
        QTRY_VERIFY_WITH_TIMEOUT(ran, 60000);
        QVERIFY(!grid.view->productionRunning());
        // Nothing runs: the command proceeds at once.
        QVERIFY(grid.view->guard([] {}, false, true));
    }

    void theGridIsAListOfNamedSelectableCells() {
        Grid grid;
        const std::string folder = grid.folder("named");
        for (const char* name : {"alpha.png", "beta.png", "gamma.png"})
            writePicture(grid.dir / "named" / name, {120, 90}, QColor(90, 90, 90));
        grid.runTo(folder);

        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(grid.view.get());
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QVERIFY(!list->text(QAccessible::Name).isEmpty());
        QCOMPARE(list->childCount(), 3);
        const QStringList names = {"alpha.png", "beta.png", "gamma.png"};
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface* cell = list->child(i);
            QVERIFY(cell && cell->isValid());
            QCOMPARE(cell->role(), QAccessible::ListItem);
            QCOMPARE(cell->text(QAccessible::Name), names[i]);
            QVERIFY(cell->state().selectable);
            QVERIFY(!cell->state().selected);
            QCOMPARE(cell->parent(), list);
            QCOMPARE(list->indexOfChild(cell), i);
        }
        // A click selects one cell; Ctrl+click adds another.
        QTest::mouseClick(grid.view->viewport(), Qt::LeftButton, {}, QPoint(150, 50));
        QTest::mouseClick(grid.view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          QPoint(250, 50));
        QCOMPARE(grid.view->selectedCount(), 2);
        QVERIFY(!list->child(0)->state().selected);
        QVERIFY(list->child(1)->state().selected);
        QVERIFY(list->child(2)->state().selected);
        QCOMPARE(list->childAt(grid.view->viewport()->mapToGlobal(QPoint(50, 50)).x(),
                               grid.view->viewport()->mapToGlobal(QPoint(50, 50)).y()),
                 list->child(0));
    }

    void keysMoveExtendAndActivateTheSelection() {
        Grid grid;
        const std::string folder = grid.folder("keys");
        for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"})
            writePicture(grid.dir / "keys" / name, {60, 40}, QColor(90, 90, 90));
        grid.runTo(folder);
        const auto selected = [&] {
            QString marks;
            for (std::size_t i = 0; i < grid.thumbs().count(); ++i)
                marks += grid.thumbs().item(i)->selected ? 'x' : '.';
            return marks;
        };
        QSignalSpy activated(grid.view.get(), &CQuilletView::itemActivated);
        QSignalSpy removal(grid.view.get(), &CQuilletView::removeRequested);
        // Three columns: a click on the first cell, then Right, Down (to the fifth), Shift+Left.
        QTest::mouseClick(grid.view->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(selected(), QString("x...."));
        QTest::keyClick(grid.view.get(), Qt::Key_Right);
        QCOMPARE(selected(), QString(".x..."));
        QTest::keyClick(grid.view.get(), Qt::Key_Down);
        QCOMPARE(selected(), QString("....x"));
        QTest::keyClick(grid.view.get(), Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(selected(), QString("...xx"));
        QTest::keyClick(grid.view.get(), Qt::Key_Home);
        QCOMPARE(selected(), QString("x...."));
        QTest::keyClick(grid.view.get(), Qt::Key_Return);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.first().first().toInt(), 0);
        // A double-click activates the cell under the pointer.
        QTest::mouseDClick(grid.view->viewport(), Qt::LeftButton, {}, QPoint(250, 50));
        QCOMPARE(activated.count(), 2);
        QCOMPARE(activated.last().first().toInt(), 2);
        QTest::keyClick(grid.view.get(), Qt::Key_Delete);
        QCOMPARE(removal.count(), 1);
    }

    void aFolderWithPasswordFilesAsksOnce() {
        Grid grid;
        const std::string folder = grid.folder("secret");
        testing_support::writeFile(grid.dir / "secret/hidden.xgp", "scrambled bytes");
        writePicture(grid.dir / "secret/open.png", {60, 40}, QColor(1, 2, 3));
        int asked = 0;
        grid.view->setPasswordAsker([&]() -> std::optional<std::string> {
            ++asked;
            return std::nullopt; // Cancel: an empty password, remembered for the folder
        });
        grid.view->openFolder(folder);
        QTRY_VERIFY_WITH_TIMEOUT(!grid.view->productionRunning(), 60000);
        grid.view->refresh();
        QTRY_VERIFY_WITH_TIMEOUT(!grid.view->productionRunning(), 60000);
        QCOMPARE(asked, 1);
        QVERIFY(grid.thumbs().password().empty());
        QVERIFY(!grid.thumbs().passwordFolder().empty());
        QCOMPARE(grid.app.imageFolder(), folder);
    }

    // The question runs its own event loop, in which the idle check and a refresh come due:
    // they wait for the answer instead of asking again (a second question stayed open after
    // the first was answered).
    void theIdleCheckWaitsWhileThePasswordIsAsked() {
        Grid grid;
        const std::string folder = grid.folder("scrambled");
        writePicture(grid.dir / "scrambled/open.png", {60, 40}, QColor(1, 2, 3));
        int asked = 0;
        bool ranWhileAsking = false;
        grid.view->setPasswordAsker([&]() -> std::optional<std::string> {
            if (asked++ == 0) {
                grid.view->idleCheck();
                grid.view->refresh();
                ranWhileAsking = grid.view->productionRunning();
            }
            return std::string("sea-salt");
        });
        grid.view->openFolder(folder);
        QTRY_VERIFY_WITH_TIMEOUT(!grid.view->productionRunning(), 60000);
        QCOMPARE(asked, 0);
        // The folder is scrambled while it is shown; the refresh asks once.
        testing_support::writeFile(grid.dir / "scrambled/hidden.xgp", "scrambled bytes");
        grid.view->refresh();
        QTRY_VERIFY_WITH_TIMEOUT(!grid.view->productionRunning(), 60000);
        QCOMPARE(asked, 1);
        QVERIFY(!ranWhileAsking);
        QCOMPARE(grid.thumbs().password(), std::string("sea-salt"));
        grid.view->idleCheck();
        QTRY_VERIFY_WITH_TIMEOUT(!grid.view->productionRunning(), 60000);
        QCOMPARE(asked, 1);
    }

    // While a command's modal window (its progress, its question) is open, the idle check
    // leaves the folder alone; afterwards it looks again.
    void theIdleCheckWaitsForAModalWindow() {
        Grid grid;
        const std::string folder = grid.folder("busy");
        writePicture(grid.dir / "busy/open.png", {60, 40}, QColor(1, 2, 3));
        grid.view->openFolder(folder);
        QTRY_VERIFY_WITH_TIMEOUT(!grid.view->productionRunning(), 60000);
        {
            QDialog progress(grid.view.get());
            progress.setWindowModality(Qt::WindowModal);
            progress.show();
            QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
            grid.view->idleCheck();
            QVERIFY(!grid.view->productionRunning());
        }
        grid.view->idleCheck();
        QVERIFY(grid.view->productionRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!grid.view->productionRunning(), 60000);
    }

    void anIdleRefreshGivesWayToAnyCommand() {
        Grid grid;
        const std::string folder = grid.folder("idle");
        for (int i = 0; i < 30; ++i)
            writePicture(grid.dir / ("idle/p" + std::to_string(100 + i) + ".png"), {800, 600},
                         QColor(200, 200, 10));
        grid.view->openFolder(folder);
        QTRY_VERIFY_WITH_TIMEOUT(!grid.view->productionRunning(), 60000);
        // Nothing changed: the idle run looks at every file and makes nothing anew.
        grid.view->idleCheck();
        QVERIFY(grid.view->productionRunning());
        bool ran = false;
        QVERIFY(!grid.view->guard([&] { ran = true; }, false, true));
        QVERIFY(grid.prompter.events().empty()); // no question for an idle run
        QTRY_VERIFY_WITH_TIMEOUT(ran, 60000);
        // In show mode there is no idle refresh.
        grid.view->setShowMode(true);
        grid.view->idleCheck();
        QVERIFY(!grid.view->productionRunning());
    }

    void showModeShowsTheShowsEntriesAsTheyChange() {
        Grid grid;
        grid.view->setShowMode(true);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(grid.view.get());
        QCOMPARE(list->childCount(), 0);
        for (const char* name : {"/shows/one.jpg", "/shows/two.avi", "/shows/sub.ini"})
            QVERIFY(grid.doc.show().appendEntry(quillet::CShowItem(name, "", "", 'A', 0, 0)));
        QCOMPARE(list->childCount(), 3);
        QCOMPARE(list->child(2)->text(QAccessible::Name), QStringLiteral("sub.ini"));
        // The third cell starts the third column.
        QCOMPARE(grid.view->cellViewportRect(2), QRect(201, 1, 99, 99));
        QCOMPARE(grid.view->itemAtViewportPoint(QPoint(250, 50)), 2);
        QCOMPARE(grid.view->itemAtViewportPoint(QPoint(200, 50)), -1);
        grid.view->setShowMode(false);
        QCOMPARE(list->childCount(), 0);
    }

    // Whoever changes the list tells only the list: the grid lays the cells out, paints them
    // and makes its accessible cells anew from the list's own notices.
    void changesMadeToTheListReachTheGrid() {
        Grid grid;
        const std::string folder = grid.folder("direct");
        writePicture(grid.dir / "direct/a.png", {60, 40}, QColor(255, 0, 0));
        writePicture(grid.dir / "direct/b.png", {60, 40}, QColor(0, 255, 0));
        grid.runTo(folder);
        QAccessibleInterface* cells = QAccessible::queryAccessibleInterface(grid.view.get());
        QCOMPARE(cells->childCount(), 2);
        const QAccessible::Id cellOfB = QAccessible::uniqueId(cells->child(1));
        PaintRecorder recorder(grid.view->viewport());
        QCoreApplication::processEvents();

        // A file appended to the list is laid out in the third cell and painted there.
        writePicture(grid.dir / "direct/c.png", {60, 40}, QColor(0, 0, 255));
        recorder.painted = {};
        QVERIFY(grid.thumbs().append((grid.dir / "direct/c.png").string()));
        QCOMPARE(grid.thumbs().itemAt({250, 50}), 2);
        QTRY_VERIFY(recorder.painted.contains(grid.view->cellViewportRect(2)));
        QCOMPARE(pixelAt(grid.view->viewport()->grab().toImage(), 250, 50), QColor(0, 0, 255));
        QCOMPARE(cells->childCount(), 3);

        // The first removed: the others move up, and the accessible cells are made anew.
        recorder.painted = {};
        QVERIFY(grid.thumbs().remove(grid.thumbs().item(0)));
        QCOMPARE(grid.thumbs().itemAt({50, 50}), 0);
        QCOMPARE(grid.thumbs().itemAt({250, 50}), -1);
        QVERIFY(!QAccessible::accessibleInterface(cellOfB));
        QCOMPARE(cells->childCount(), 2);
        QCOMPARE(cells->child(0)->text(QAccessible::Name), QStringLiteral("b.png"));
        QTRY_VERIFY(recorder.painted.contains(grid.view->cellViewportRect(0)));
        QCOMPARE(pixelAt(grid.view->viewport()->grab().toImage(), 50, 50), QColor(0, 255, 0));

        // A thumbnail handed to the list is painted in its cell.
        quillet::ThumbContent red = grid.thumbs().item(1)->content;
        grid.thumbs().item(1)->reset();
        grid.view->viewport()->repaint();
        QCOMPARE(pixelAt(grid.view->viewport()->grab().toImage(), 150, 50), QColor(255, 255, 255));
        recorder.painted = {};
        red.picture = grid.thumbs().item(0)->content.picture;
        QVERIFY(grid.thumbs().apply(
            quillet::ThumbResult{1, (grid.dir / "direct/c.png").string(), red}));
        QTRY_VERIFY(recorder.painted.contains(grid.view->cellViewportRect(1)));
        QCOMPARE(pixelAt(grid.view->viewport()->grab().toImage(), 150, 50), QColor(0, 255, 0));
    }

    void aSharperPictureIsDrawnIntoTheSameCell() {
        quillet::ThumbContent content;
        content.pictureSize = {50, 40};
        content.picture = std::make_shared<const platform::RgbaImage>(100, 80);
        const QImage image = quillet::thumbImage(content);
        QCOMPARE(image.devicePixelRatio(), 2.0);
        QCOMPARE(image.deviceIndependentSize(), QSizeF(50, 40));
    }

    // "quillet PHOTO.jpg": the photo's cell is selected as soon as the run has listed it.
    void aFileNamedAtStartIsSelectedOnceListed() {
        Grid grid;
        const std::string folder = grid.folder("start");
        for (const char* name : {"a.png", "b.png", "c.png"})
            writePicture(grid.dir / "start" / name);
        grid.view->selectWhenListed((grid.dir / "start/b.png").string());
        grid.runTo(folder);
        QCOMPARE(grid.view->selectedCount(), 1);
        QVERIFY(grid.thumbs().item(1)->selected);
        QCOMPARE(grid.view->focusItem(), std::optional<std::size_t>(1));
    }

    // A cell's tip goes when the list is made anew under it (F5 after the folder changed): it
    // must not go on naming a file of the old list. Resting on, the new cell gets its own tip.
    void aTipGoesWhenTheListIsMadeAnew() {
        Grid grid;
        const std::string folder = grid.folder("tips");
        writePicture(grid.dir / "tips/first.png");
        grid.runTo(folder);
        quillet::GridTipDriver* tips = grid.view->tipDriver();
        QVERIFY(tips);
        tips->timer().stop(); // the test ticks by hand
        const QPoint overFirst = grid.view->cellViewportRect(0).center();
        QMouseEvent move(QEvent::MouseMove, overFirst,
                         grid.view->viewport()->mapToGlobal(overFirst), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid.view->viewport(), &move);
        for (int i = 0; i < quillet::GridTipTicker::kFirstShownTick; ++i)
            tips->tick();
        QVERIFY(tips->window()->isVisible());

        std::filesystem::remove(grid.dir / "tips/first.png");
        writePicture(grid.dir / "tips/second.png");
        grid.runTo(folder);
        QCOMPARE(grid.thumbs().item(0)->path, (grid.dir / "tips/second.png").string());
        QVERIFY(!tips->window()->isVisible());
        for (int i = 0; i < quillet::GridTipTicker::kFirstShownTick; ++i)
            tips->tick();
        QVERIFY(tips->window()->isVisible());
    }
};

QUILLET_GUI_TEST(ThumbGridTest)
#include "ThumbGridTest.moc"
