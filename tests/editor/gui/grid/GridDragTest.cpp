// The grid's drags on Qt's offscreen platform: an item dragged to another place in a show (with
// its insertion marker and the scrolling at the edge), files dropped on the grid, and the data a
// drag out of the grid carries.
#include "editor/gui/grid/GridDrag.h"
#include "editor/app/CQuilletApp.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/res/Strings.h"
#include "editor/views/CThumbList.h"
#include "platform/text/UriList.h"
#include "platform/ui/Prompter.h"
#include "tests/editor/gui/GuiTests.h"
#include "tests/editor/gui/grid/GridFixture.h"
#include "tests/support/TestFiles.h"

#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QtTest>

#include <filesystem>
#include <memory>

using quillet::CQuilletView;
using quillet::grid_tests::Grid;
using quillet::grid_tests::writePicture;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// A show of pictures in its own folder, shown in show mode at a known size: cells of 100, three
// columns, two and a half rows in sight.
struct ShowGrid {
    TempDir dir;
    platform::ScriptedPrompter prompter;
    quillet::CQuilletApp app{(dir / "bin/quillet").string()};
    quillet::CQuilletDoc doc{app, prompter};
    std::unique_ptr<CQuilletView> view;

    explicit ShowGrid(std::initializer_list<const char*> names) {
        fs::create_directories(dir / "show");
        QVERIFY(doc.saveUnder({dir.str("show/show.ini"), false, false}));
        for (const char* name : names) {
            writePicture(dir / "show" / name);
            QVERIFY(doc.show().appendEntry(
                quillet::CShowItem(dir.str("show/") + name, "", "", 'A', 0, 0)));
        }
        doc.show().setModified(false);
        view = std::make_unique<CQuilletView>(doc);
        view->setApplication(&app);
        view->setPrompter(&prompter);
        view->setFrameShape(QFrame::NoFrame);
        view->resize(330, 250);
        view->setShowMode(true);
        view->show();
    }
    QString order() const {
        QString names;
        const quillet::CShowList& list = doc.show().showList();
        for (std::size_t i = 0; i < list.count(); ++i)
            names += QString::fromStdString(fs::path(list.at(i)->image).stem().string());
        return names;
    }
    QWidget* surface() const { return view->viewport(); }
};

// A move with the left button held (QTest's own moves carry no buttons on every Qt version).
void dragTo(QWidget* widget, QPoint point) {
    QMouseEvent move(QEvent::MouseMove, QPointF(point), QPointF(widget->mapToGlobal(point)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Press on `from`, move in steps to `to` (and on to `beyond` when given), release there.
void dragItem(QWidget* widget, QPoint from, QPoint to) {
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        dragTo(widget, from + (to - from) * step / 4);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

QColor pixel(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

std::unique_ptr<QMimeData> uriList(const std::vector<std::string>& paths) {
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("text/uri-list"),
                  QByteArray::fromStdString(platform::encodeUriList(paths)));
    return data;
}

// A drop by hand, as the platform delivers one: enter, move, drop. The action the grid chose.
Qt::DropAction dropOn(QWidget* widget, const QMimeData& data, Qt::KeyboardModifiers modifiers,
                      bool* enterAccepted = nullptr) {
    const QPoint at(50, 50);
    const Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, allowed, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(widget, &enter);
    if (enterAccepted) *enterAccepted = enter.isAccepted();
    QDragMoveEvent move(at, allowed, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(widget, &move);
    QDropEvent drop(QPointF(at), allowed, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(widget, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

} // namespace

class GridDragTest : public QObject {
    Q_OBJECT

private slots:
    void anItemDraggedInAShowMovesAndMarksItChanged() {
        // Five entries a..e: a b c in the first row, d e in the second.
        struct Case {
            const char* what;
            int from; // the dragged item
            QPoint to;
            const char* order;
        };
        const Case cases[] = {
            {"onto the third cell: before its item", 0, {250, 50}, "bacde"},
            {"onto an earlier cell", 4, {150, 50}, "aebcd"},
            {"below the last row: last", 1, {150, 230}, "acdeb"},
            {"right of the last item: last", 0, {250, 150}, "bcdea"},
            {"at the top-left corner: first", 3, {2, 0}, "dabce"},
            {"onto itself: no change", 2, {270, 70}, "abcde"},
            {"between the rows, not past the end: no change", 4, {50, 100}, "abcde"},
        };
        for (const Case& c : cases) {
            ShowGrid grid({"a.png", "b.png", "c.png", "d.png", "e.png"});
            const QPoint centre = grid.view->cellViewportRect(c.from).center();
            QTest::mouseClick(grid.surface(), Qt::LeftButton, {}, centre);
            dragItem(grid.surface(), centre, c.to);
            QVERIFY2(grid.order() == QLatin1String(c.order),
                     qPrintable(QStringLiteral("%1: %2").arg(c.what, grid.order())));
            QVERIFY2(grid.doc.show().isModified() == (QLatin1String(c.order) != "abcde"), c.what);
            QVERIFY(!grid.view->reorderActive());
            QCOMPARE(grid.view->selectedCount(), 0); // a reorder ends with nothing selected
        }
    }

    void theMarkerShowsWhereTheItemGoes() {
        ShowGrid grid({"a.png", "b.png", "c.png", "d.png"});
        QWidget* surface = grid.surface();
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(50, 50));
        dragTo(surface, QPoint(52, 51)); // below the drag distance: a click still
        QVERIFY(!grid.view->reorderActive());
        dragTo(surface, QPoint(150, 60));
        dragTo(surface, QPoint(250, 60));
        QVERIFY(grid.view->reorderActive());
        // Over the third cell (201..299): the bar's stem at 200, white lines beside it over the
        // grey frames of the neighbouring cells, red bars across the top.
        const QImage shot = surface->grab().toImage();
        const QColor red(255, 0, 0), white(255, 255, 255);
        QCOMPARE(pixel(shot, 200, 50), red);
        QCOMPARE(pixel(shot, 199, 50), white);
        QCOMPARE(pixel(shot, 201, 50), white);
        QCOMPARE(pixel(shot, 196, 0), red);
        QCOMPARE(pixel(shot, 204, 0), red);
        QCOMPARE(pixel(shot, 199, 1), red); // the shorter second bar
        QVERIFY(pixel(shot, 196, 1) != red);
        // Past the last item (the first of the second row): the marker at its right edge.
        dragTo(surface, QPoint(250, 160));
        const QImage past = surface->grab().toImage();
        QCOMPARE(pixel(past, 100, 150), red);
        QVERIFY(pixel(past, 200, 50) != red);
        // Escape ends the drag: no marker, and the release changes nothing.
        QTest::keyClick(grid.view.get(), Qt::Key_Escape);
        QVERIFY(!grid.view->reorderActive());
        QVERIFY(pixel(surface->grab().toImage(), 100, 150) != red);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(250, 160));
        QCOMPARE(grid.order(), QStringLiteral("abcd"));
        QVERIFY(!grid.doc.show().isModified());
        // A press and release on the selected item without moving is a click: it stays selected.
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(grid.view->selectedCount(), 1);
        QCOMPARE(grid.order(), QStringLiteral("abcd"));
    }

    void shiftDragsAnItemInTheFolderListOnly() {
        Grid grid;
        auto& [dir, prompter, app, doc, ownView] = grid;
        CQuilletView& view = *ownView;
        for (const char* name : {"a.png", "b.png", "c.png"})
            writePicture(dir / "photos" / name);
        QVERIFY(view.startProduction(dir.str("photos"), true));
        QTRY_VERIFY_WITH_TIMEOUT(!view.productionRunning(), 60000);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 50));
        dragTo(view.viewport(), QPoint(150, 50));
        dragTo(view.viewport(), QPoint(250, 50));
        QVERIFY(view.reorderActive());
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(250, 50));
        const std::vector<std::string> shown = {dir.str("photos/b.png"), dir.str("photos/a.png"),
                                                dir.str("photos/c.png")};
        QCOMPARE(doc.folderThumbs().paths(), shown);
        // The cells follow the new order; the files stay as they were.
        QCOMPARE(view.itemAtViewportPoint(QPoint(150, 50)), 1);
        QCOMPARE(doc.folderThumbs().item(1)->cellRect, view.layout().cellRect(1));
        QVERIFY(fs::exists(dir / "photos/a.png"));
        QVERIFY(!doc.show().isModified());
    }

    void draggingBelowTheGridScrollsOnToTheEnd() {
        // Four rows of three: 150 pixels below the first screen.
        ShowGrid grid({"a.png", "b.png", "c.png", "d.png", "e.png", "f.png", "g.png", "h.png",
                       "i.png", "j.png", "k.png", "l.png"});
        QWidget* surface = grid.surface();
        QScrollBar* bar = grid.view->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(50, 50));
        dragTo(surface, QPoint(50, 150));
        dragTo(surface, QPoint(50, 260)); // 11 pixels below the grid, and the mouse stays there
        QTRY_COMPARE_WITH_TIMEOUT(bar->value(), bar->maximum(), 20000);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(50, 260));
        QCOMPARE(grid.order(), QStringLiteral("bcdefghijkla"));
        // And back up while above the grid.
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(150, 80));
        QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(150, 80));
        dragTo(surface, QPoint(150, 10));
        dragTo(surface, QPoint(150, -20));
        QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 0, 20000);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(150, -20));
    }

    void droppedFilesAreCopiedIntoTheShowsFolderAndJoinTheShow() {
        ShowGrid grid({"a.png"});
        writePicture(grid.dir / "outside/new.png");
        writePicture(grid.dir / "outside/moved.png");
        testing_support::writeFile(grid.dir / "outside/notes.txt", "not a picture");
        QVERIFY(grid.view->startProduction(grid.dir.str("show"), true));
        QTRY_VERIFY_WITH_TIMEOUT(!grid.view->productionRunning(), 60000);
        QSignalSpy dropped(grid.view.get(), &CQuilletView::filesDropped);

        // From another program: a copy even with Ctrl held; what is no picture is left out.
        const auto fromManager =
            uriList({grid.dir.str("outside/new.png"), grid.dir.str("outside/notes.txt")});
        bool entered = false;
        QCOMPARE(dropOn(grid.surface(), *fromManager, Qt::ControlModifier, &entered),
                 Qt::CopyAction);
        QVERIFY(entered);
        QVERIFY(fs::exists(grid.dir / "show/new.png"));
        QVERIFY(fs::exists(grid.dir / "outside/new.png"));
        QVERIFY(!fs::exists(grid.dir / "show/notes.txt"));
        QCOMPARE(grid.order(), QStringLiteral("anew"));
        QVERIFY(grid.doc.show().isModified());
        QCOMPARE(dropped.count(), 1);
        // The refresh makes the new cell.
        QTRY_VERIFY_WITH_TIMEOUT(!grid.view->productionRunning(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(grid.doc.showThumbs().item(1)->loaded(), 60000);

        // From an editor window with Ctrl: a move.
        const auto fromEditor = quillet::gridDragData({grid.dir.str("outside/moved.png")});
        QCOMPARE(dropOn(grid.surface(), *fromEditor, Qt::ControlModifier), Qt::MoveAction);
        QVERIFY(fs::exists(grid.dir / "show/moved.png"));
        QVERIFY(!fs::exists(grid.dir / "outside/moved.png"));
        QCOMPARE(grid.order(), QStringLiteral("anewmoved"));
        QCOMPARE(dropped.count(), 2);

        // Something else than files is not taken.
        QMimeData text;
        text.setText(QStringLiteral("just words"));
        bool textEntered = true;
        QCOMPARE(dropOn(grid.surface(), text, {}, &textEntered), Qt::IgnoreAction);
        QVERIFY(!textEntered);
        QCOMPARE(dropped.count(), 2);
    }

    void aDropInBrowserModeCopiesIntoTheFolderAndAsksBeforeReplacing() {
        Grid grid;
        auto& [dir, prompter, app, doc, ownView] = grid;
        CQuilletView& view = *ownView;
        writePicture(dir / "photos/here.png");
        writePicture(dir / "elsewhere/here.png");
        writePicture(dir / "elsewhere/two.png");
        QVERIFY(view.startProduction(dir.str("photos"), true));
        QTRY_VERIFY_WITH_TIMEOUT(!view.productionRunning(), 60000);
        QCOMPARE(doc.folderThumbs().count(), std::size_t{1});
        const auto before = fs::last_write_time(dir / "photos/here.png");

        prompter.queue(platform::Answer::No); // keep photos/here.png
        const auto data = uriList({dir.str("elsewhere/here.png"), dir.str("elsewhere/two.png")});
        QCOMPARE(dropOn(view.viewport(), *data, {}), Qt::CopyAction);
        QCOMPARE(prompter.events().size(), std::size_t{1});
        QCOMPARE(fs::last_write_time(dir / "photos/here.png"), before);
        QVERIFY(fs::exists(dir / "photos/two.png"));
        QTRY_VERIFY_WITH_TIMEOUT(!view.productionRunning(), 60000);
        QCOMPARE(doc.folderThumbs().count(), std::size_t{2});
        // The folder's own files dropped on it again: the same files, nothing happens.
        QCOMPARE(dropOn(view.viewport(), *uriList({dir.str("photos/two.png")}), {}),
                 Qt::CopyAction);
        QCOMPARE(prompter.events().size(), std::size_t{1});
        QVERIFY(fs::exists(dir / "photos/two.png"));
    }

    void noDragOutStartsWhileThumbnailsAreMade() {
        Grid grid;
        auto& [dir, prompter, app, doc, ownView] = grid;
        CQuilletView& view = *ownView;
        for (int i = 0; i < 30; ++i) {
            QImage big(QSize(1600, 1200), QImage::Format_RGB32);
            big.fill(QColor(10, 120, 10));
            fs::create_directories(dir / "busy");
            QVERIFY(big.save(
                QString::fromStdString(dir.str("busy/p" + std::to_string(100 + i)) + ".png")));
        }
        QVERIFY(view.startProduction(dir.str("busy"), true));
        QTRY_VERIFY_WITH_TIMEOUT(doc.folderThumbs().count() > 0, 60000);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(view.selectedCount(), 1);
        // Ten pixels and more from the press: the question, answered No; the run goes on and
        // no drag starts (one would not return before a drop).
        prompter.queue(platform::Answer::No);
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(50, 50));
        dragTo(view.viewport(), QPoint(55, 55));
        QVERIFY(prompter.events().empty());
        // The run's end is only taken between events, so it cannot end between here and the
        // move; were it over already, the drag would start and wait for a drop.
        if (!view.productionRunning()) QSKIP("the run ended before the drag");
        dragTo(view.viewport(), QPoint(70, 60));
        QCOMPARE(prompter.events().size(), std::size_t{1});
        QCOMPARE(prompter.events().front().text,
                 std::string(quillet::text(quillet::kAbortThumbnailsQuestion)));
        QVERIFY(view.productionRunning());
        // Asked once for the press, however far the mouse goes on.
        dragTo(view.viewport(), QPoint(120, 90));
        QCOMPARE(prompter.events().size(), std::size_t{1});
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(120, 90));
        view.stopProduction();
    }

    void aDragOutCarriesTheSelectedFilesInDisplayOrder() {
        Grid grid;
        auto& [dir, prompter, app, doc, ownView] = grid;
        CQuilletView& view = *ownView;
        // A "|" is an ordinary character of a name: the uri-list keeps it whole.
        for (const char* name : {"a.png", "b|c.png", "d e.png", "f.png"})
            writePicture(dir / "photos" / name);
        QVERIFY(view.startProduction(dir.str("photos"), true));
        QTRY_VERIFY_WITH_TIMEOUT(!view.productionRunning(), 60000);
        // Selected from the last to the first; the drag lists them in the grid's order.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(50, 150));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(150, 50));
        const std::vector<std::string> expected = {dir.str("photos/b|c.png"),
                                                   dir.str("photos/f.png")};
        QCOMPARE(view.selectedPaths(), expected);

        const auto data = quillet::gridDragData(view.selectedPaths());
        QCOMPARE(platform::parseUriList(data->data(QStringLiteral("text/uri-list")).toStdString()),
                 expected);
        QCOMPARE(data->data(QStringLiteral("application/x-quillet-file-list")).toStdString(),
                 dir.str("photos/b|c.png") + "|" + dir.str("photos/f.png") + "|");
        // What a drop reads from it: the paths whole, and a move with Ctrl.
        const quillet::DropRequest request = quillet::readDrop(quillet::droppedData(*data), true);
        QCOMPARE(request.paths, expected);
        QVERIFY(request.move);
        QVERIFY(!quillet::dragPixmap(doc.folderThumbs().item(1)->content).isNull());
        // A move the source does not allow is offered as a copy.
        QCOMPARE(quillet::dropAction(quillet::DropEffect::Move, Qt::CopyAction), Qt::CopyAction);
    }
};

QUILLET_GUI_TEST(GridDragTest)
#include "GridDragTest.moc"
