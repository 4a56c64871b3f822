// The image viewer and the compare window on Qt's offscreen platform, opened from the main
// window's grid: a double click opens the viewer on the cell, Right steps to the next image in
// display order, 1 and 0 switch between 100 % and the fitted picture, Esc closes; two selected
// cells open the compare window; a context menu item whose work is a fake sets the flags the
// grid then follows.
#include "editor/app/CQuilletApp.h"
#include "editor/gui/browser/CompareWindow.h"
#include "editor/gui/browser/ImageViewer.h"
#include "editor/gui/browser/ViewerCommands.h"
#include "editor/gui/frame/CMainFrame.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/res/Strings.h"
#include "editor/views/CThumbList.h"
#include "platform/ui/Prompter.h"
#include "tests/editor/gui/GuiTests.h"
#include "tests/editor/gui/frame/FrameFixture.h"
#include "tests/support/TestFiles.h"

#include <QImage>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace quillet;
using platform::Answer;
using quillet::frame_tests::Program;

namespace {

void writePicture(const std::filesystem::path& path, QSize size, QColor colour = Qt::darkCyan) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(QString::fromStdString(path.string())));
}

// The main window on a folder of three real pictures, browser mode, production ended, the
// viewer's commands registered with the windows' runs given by the test.
struct Window {
    explicit Window(Program& program, ViewerWindows windows) : frame(program.app) {
        frame.setPrompter(&prompter);
        windows.prompter = &prompter;
        registerViewerCommands(frame, std::move(windows));
        frame.start();
        QTRY_VERIFY_WITH_TIMEOUT(!frame.view().productionRunning(), 60000);
        QTRY_COMPARE(frame.view().list().count(), std::size_t{3});
    }
    ~Window() { frame.setPrompter(nullptr); }
    std::vector<std::string> paths() { return frame.view().list().paths(); }
    void select(std::initializer_list<int> items) {
        frame.view().selectItem(-1, false);
        for (int item : items)
            frame.view().selectItem(item, true);
    }
    platform::ScriptedPrompter prompter;
    CMainFrame frame;
};

// A program whose folder holds three pictures: two landscape, one square.
struct Pictures {
    Pictures() {
        std::filesystem::create_directories(program.dir / "pics");
        writePicture(program.dir / "pics" / "a.jpg", {320, 200}, Qt::red);
        writePicture(program.dir / "pics" / "b.png", {300, 240}, Qt::green);
        writePicture(program.dir / "pics" / "c.jpg", {200, 200}, Qt::blue);
        program.app.setImageFolder(program.dir.str("pics"));
    }
    Program program{std::initializer_list<const char*>{}};
};

const ViewerScreen kScreen{1024, 768, 0, 0};

// Records the grid list's notices.
struct Notices : ThumbListListener {
    explicit Notices(CThumbList& list) : list(list) { list.addListener(*this); }
    ~Notices() override { list.removeListener(*this); }
    void thumbListChanged(const ThumbListNotice& notice) override { seen.push_back(notice.kind); }
    bool saw(ThumbListNotice::Kind kind) const {
        return std::find(seen.begin(), seen.end(), kind) != seen.end();
    }
    CThumbList& list;
    std::vector<ThumbListNotice::Kind> seen;
};

std::optional<ViewerMenuItem> pick(ViewerMenuItem item) {
    return item;
}

} // namespace

class ViewerWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // A double click on the second cell opens the viewer on it with the grid's display order;
    // Right shows the next image (prepared ahead), 1 shows 100 %, 0 fits, Esc closes.
    void doubleClickOpensTheViewerThatStepsInDisplayOrder() {
        Pictures pictures;
        std::vector<std::string> shown;
        bool closed = false;
        ViewerWindows windows;
        windows.runViewer = [&](const ViewerSetup& given) {
            ViewerSetup setup = given;
            setup.screen = kScreen;
            CImageViewer viewer(setup);
            if (!viewer.prepare()) return ViewerResult{};
            viewer.show();
            [&] {
                shown.push_back(viewer.path());
                QTRY_VERIFY(viewer.painted());
                QTRY_VERIFY_WITH_TIMEOUT(viewer.nextReady(), 30000);
                QTest::keyClick(&viewer, Qt::Key_Right);
                shown.push_back(viewer.path());
                QTRY_VERIFY(viewer.painted());
                QTest::keyClick(&viewer, Qt::Key_Right); // past the last: stays
                shown.push_back(viewer.path());
                QTest::keyClick(&viewer, Qt::Key_1);
                QVERIFY(viewer.actualSize());
                QTest::keyClick(&viewer, Qt::Key_0);
                QVERIFY(!viewer.actualSize());
                QTest::keyClick(&viewer, Qt::Key_Escape);
                closed = !viewer.isVisible() && viewer.QDialog::result() == QDialog::Rejected;
            }();
            return viewer.changes();
        };
        Window window(pictures.program, std::move(windows));
        const std::vector<std::string> order = window.paths();
        CQuilletView& view = window.frame.view();
        const QPoint cell = view.cellViewportRect(1).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(shown, (std::vector{order[1], order[2], order[2]}));
        QVERIFY(closed);
        // Enter on the selected cell opens it too.
        shown.clear();
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(shown.empty() ? std::string() : shown.front(), order[1]);
    }

    // The viewer's size: a small picture gets at least 150 x 100 centred, a large one the
    // screen's height at its corner; a broken file is refused with the message. Shown early
    // (the browser's View: the window shown as soon as a JPEG's header gave the size, the
    // picture decoding meanwhile) it comes out the same, painted, and a refused file leaves no
    // window behind.
    void theViewerSizesItselfForItsPicture() {
        testing_support::TempDir dir;
        writePicture(dir / "small.png", {100, 80});
        writePicture(dir / "large.png", {2000, 1500});
        writePicture(dir / "large.jpg", {2000, 1500});
        testing_support::writeFile(dir / "broken.jpg", "not a picture");
        struct Case {
            const char* name;
            ViewerScreen screen;
            bool opens;
            QRect geometry;
        };
        const Case cases[] = {
            {"small.png", kScreen, true, {437, 334, 150, 100}},
            {"large.png", {1000, 700, 0, 0}, true, {0, 0, 933, 700}},
            {"large.jpg", {1000, 700, 0, 0}, true, {0, 0, 933, 700}},
            {"broken.jpg", kScreen, false, {}},
        };
        for (const bool early : {false, true})
            for (const Case& c : cases) {
                const QByteArray trace = QByteArray(c.name) + (early ? " shown early" : "");
                platform::ScriptedPrompter prompter;
                ViewerSetup setup;
                setup.path = "\"" + (dir / c.name).string() + "\""; // quoted paths are taken
                setup.screen = c.screen;
                setup.prompter = &prompter;
                CImageViewer viewer(setup);
                QVERIFY2((early ? viewer.prepareShown() : viewer.prepare()) == c.opens, trace);
                QCOMPARE(viewer.isVisible(), early && c.opens);
                if (!c.opens) {
                    QCOMPARE(prompter.messageCount(), std::size_t{1});
                    QCOMPARE(prompter.events().front().text,
                             textWith(kCannotOpenImageFile, (dir / c.name).string()));
                    continue;
                }
                QCOMPARE(QRect(viewer.pos(), viewer.size()), c.geometry);
                QVERIFY(viewer.windowTitle().endsWith(QString::fromStdString(viewer.path())) ||
                        viewer.windowTitle() == QString::fromUtf8(text(kViewerCaption).data()));
                QVERIFY2(viewer.picture().loaded, trace);
                if (early) QTRY_VERIFY2(viewer.painted(), trace);
            }
    }

    // Two selected cells open the compare window on their files in display order; two
    // landscape pictures lie one above the other, scaled together, each with its tip.
    void compareOfTwoSelectedImages() {
        Pictures pictures;
        std::optional<CompareSetup> opened;
        CompareLayout layout;
        ViewerWindows windows;
        windows.runCompare = [&](const CompareSetup& given) {
            opened = given;
            CompareSetup setup = given;
            setup.screen = ViewerScreen{403, 303, 0, 0}; // room: 400 x 300
            CCompareWindow compare(setup);
            if (!compare.prepare()) return ViewerResult{};
            layout = compare.layout();
            // A right click beside both pictures offers nothing but Close.
            compare.setMenuChooser([](const std::vector<ViewerMenuEntry>& menu) {
                for (const ViewerMenuEntry& entry : menu)
                    if (entry.item != ViewerMenuItem::Separator)
                        [&] { QCOMPARE(entry.enabled, entry.item == ViewerMenuItem::Close); }();
                return std::optional<ViewerMenuItem>();
            });
            compare.openMenuAt({399, 299});
            return compare.changes();
        };
        Window window(pictures.program, std::move(windows));
        const std::vector<std::string> order = window.paths();
        window.select({2, 0});
        window.frame.runCommand(CommandId::CompareImages);
        QVERIFY(opened);
        QCOMPARE(opened->paths[0], order[0]);
        QCOMPARE(opened->paths[1], order[2]);
        // 320 x 200 or 300 x 240 above a 200 x 200 square: the heights exceed 300.
        QCOMPARE(layout.layout, 0);
        QVERIFY(layout.scale < 1.0);
        QCOMPARE(layout.second.y, layout.first.height + 2);
    }

    // A context menu item runs its (fake) file command; the flags it sets reach the grid: a
    // renamed file's cell takes the new path, a deleted file's cell goes after the question.
    // An item without its command is disabled.
    void fileCommandsSetTheFlagsTheGridFollows() {
        Pictures pictures;
        ViewerFileCommands files;
        files.rename = [](QWidget*, const std::string& path) {
            const std::filesystem::path renamed =
                std::filesystem::path(path).parent_path() / "renamed.jpg";
            std::filesystem::rename(path, renamed);
            return ImageFileOutcome{ImageFileOutcome::Kind::Renamed, renamed.string()};
        };
        files.remove = [](QWidget*, const std::string& path) {
            std::filesystem::remove(path);
            return ImageFileOutcome{ImageFileOutcome::Kind::Deleted, {}};
        };
        std::vector<ViewerMenuItem> script;
        bool copyDisabled = false;
        ViewerWindows windows;
        windows.files = files;
        windows.runViewer = [&](const ViewerSetup& given) {
            ViewerSetup setup = given;
            setup.screen = kScreen;
            CImageViewer viewer(setup);
            if (!viewer.prepare()) return ViewerResult{};
            viewer.show();
            for (const ViewerMenuItem item : script) {
                viewer.setMenuChooser([&](const std::vector<ViewerMenuEntry>& menu) {
                    for (const ViewerMenuEntry& entry : menu)
                        if (entry.item == ViewerMenuItem::Copy) copyDisabled = !entry.enabled;
                    return pick(item);
                });
                viewer.openMenuAt({10, 10});
            }
            return viewer.changes();
        };
        Window window(pictures.program, std::move(windows));
        CThumbList& list = window.frame.view().list();
        const std::vector<std::string> order = window.paths();

        Notices renamed(list);
        script = {ViewerMenuItem::Rename};
        window.select({0});
        window.frame.runCommand(CommandId::ViewImage);
        QVERIFY(copyDisabled);
        const std::string newPath = (pictures.program.dir / "pics" / "renamed.jpg").string();
        QCOMPARE(list.item(0)->path, newPath);
        QVERIFY(list.item(0)->content.label.find("renamed.jpg") != std::string::npos);
        QVERIFY(renamed.saw(ThumbListNotice::Kind::ThumbnailReady));

        Notices deleted(list);
        window.prompter.queue(Answer::Yes);
        script = {ViewerMenuItem::Delete};
        window.select({1});
        window.frame.runCommand(CommandId::ViewImage);
        QVERIFY(deleted.saw(ThumbListNotice::Kind::ItemsRemoved));
        const std::vector<std::string> after = window.paths();
        QVERIFY(std::find(after.begin(), after.end(), order[1]) == after.end());
        // The question, then the message that the viewer closes.
        const auto& events = window.prompter.events();
        QVERIFY(events.size() >= 2);
        QCOMPARE(events[events.size() - 2].text, textWith(kViewerDeleteQuestion, order[1]));
        QCOMPARE(events.back().text, textWith(kViewerImageDeleted, order[1]));
        QTRY_VERIFY_WITH_TIMEOUT(!window.frame.view().productionRunning(), 60000);
        QCOMPARE(list.count(), std::size_t{2});
    }
};

QUILLET_GUI_TEST(ViewerWindowsTest)
#include "ViewerWindowsTest.moc"
