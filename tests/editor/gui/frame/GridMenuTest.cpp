// The grid's right button on Qt's offscreen platform: the context menu the main window builds for
// each mode and selection, and the commands it runs through scripted dialogs (adding images,
// sorting, select all, a new sub folder).
#include "editor/app/CQuilletApp.h"
#include "editor/gui/frame/CMainFrame.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/gui/showedit/ShowEditDialogs.h"
#include "editor/res/Strings.h"
#include "platform/text/Paths.h"
#include "platform/ui/Prompter.h"
#include "tests/editor/gui/GuiTests.h"
#include "tests/editor/gui/WindowChecks.h"
#include "tests/editor/gui/frame/FrameFixture.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRadioButton>
#include <QtTest>

#include <filesystem>
#include <memory>

using namespace quillet;
using platform::Answer;
using quillet::frame_tests::Program;
using quillet::frame_tests::qs;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

FrameServices servicesWithSettings() {
    FrameServices services;
    services.showSettings = [](QWidget*, CQuilletDoc&) { return false; };
    return services;
}

// The main window on the picture folder, production ended; in show mode a new show of the
// folder's images, saved, so that a change shows as the modified flag.
struct Window {
    explicit Window(Program& program, bool showMode) : frame(program.app, servicesWithSettings()) {
        frame.dialogs().askNewShow = [] { return std::optional<NewShowRequest>(NewShowRequest{}); };
        frame.dialogs().askSaveAs = [&program](const std::string&) {
            return std::optional<SaveAsChoice>(
                SaveAsChoice{program.dir.str("pics/show.ini"), false, false});
        };
        frame.setPrompter(&prompter);
        frame.start();
        QTRY_VERIFY(!frame.view().productionRunning());
        if (!showMode) return;
        frame.runCommand(CommandId::NewShow);
        QTRY_VERIFY(!frame.view().productionRunning());
        frame.runCommand(CommandId::SaveShowAs);
        QTRY_VERIFY(!frame.view().productionRunning());
    }
    ~Window() { frame.setPrompter(nullptr); }

    std::vector<std::string> entryNames() {
        std::vector<std::string> names;
        const CShowProject& show = frame.document().show();
        for (std::size_t i = 0; i < show.entryCount(); ++i)
            names.push_back(platform::fileNamePart(show.showList().at(i)->image));
        return names;
    }
    void select(std::initializer_list<int> items) {
        frame.view().selectItem(-1, false);
        for (int item : items)
            frame.view().selectItem(item, true);
    }

    platform::ScriptedPrompter prompter;
    CMainFrame frame;
};

// The menu's items by command, with their enabled states, in the order shown.
QStringList enabledItems(QMenu& menu) {
    QStringList items;
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && action->isEnabled()) items << action->text();
    return items;
}

QStringList texts(std::initializer_list<StringId> ids) {
    QStringList list;
    for (StringId id : ids)
        list << qs(text(id));
    return list;
}

} // namespace

class GridMenuTest : public QObject {
    Q_OBJECT

private slots:
    // What the menu offers enabled in each mode with 0, 1 and 2 selected items. The browser's
    // file commands wait for their work and stay disabled; Compare would need two.
    void theMenuFollowsModeAndSelection() {
        const QStringList browserAlways =
            texts({kGridMenuSelectAllImages, kGridMenuPassword, kGridMenuStartAsPresentation,
                   kGridMenuOpenNewFolder, kGridMenuCreateAndOpenSubfolder, kGridMenuUpdateFolder});
        const QStringList add = texts({kGridMenuAddImages, kGridMenuAddClips, kGridMenuAddSubShow});
        const QStringList showTail =
            texts({kGridMenuShowSettings, kGridMenuSortImages, kGridMenuPassword,
                   kGridMenuStartAsPresentation, kGridMenuUpdateFolder});
        const QStringList properties = texts({kGridMenuImageProperties});
        const QStringList remove = texts({kGridMenuRemoveFromShow});
        struct Case {
            bool showMode;
            std::initializer_list<int> selected;
            QStringList enabled;
        };
        const Case cases[] = {
            {false, {}, browserAlways},
            {false, {0}, browserAlways},
            {false, {0, 2}, browserAlways},
            {true, {}, add + showTail},
            {true, {1}, properties + add + remove + showTail},
            {true, {0, 2}, add + remove + showTail},
        };
        for (const Case& c : cases) {
            Program program;
            Window window(program, c.showMode);
            window.select(c.selected);
            const std::unique_ptr<QMenu> menu = window.frame.makeGridMenu();
            QCOMPARE(enabledItems(*menu), c.enabled);
            QCOMPARE(menu->accessibleName(), qs(text(kGridMenuName)));
        }
    }

    // A folder window never changes its folder: no new folder items, no image properties.
    void aFolderWindowsMenuHasNoFolderCommands() {
        TempDir dir;
        writeFile(dir / "bin" / "quillet", "");
        writeFile(dir / "pics" / "a.jpg", "x");
        CQuilletApp app(dir.str("bin/quillet"));
        app.start({"-F", "[2]" + dir.str("pics")});
        CMainFrame frame(app, FrameServices{});
        const std::unique_ptr<QMenu> menu = frame.makeGridMenu();
        QCOMPARE(enabledItems(*menu), texts({kGridMenuSelectAllImages, kGridMenuPassword,
                                             kGridMenuStartAsPresentation, kGridMenuUpdateFolder}));
    }

    // The right button on a cell with nothing selected selects it, the menu opens at the point,
    // and its Remove takes the entry out of the show.
    void aRightClickSelectsTheCellAndItsMenuRuns() {
        Program program;
        Window window(program, true);
        const std::vector<std::string> before = window.entryNames();
        CQuilletView& view = window.frame.view();
        QSignalSpy requested(&view, &CQuilletView::contextMenuRequested);
        QStringList shown;
        gui_tests::whenModalOpens([&](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            QVERIFY(menu);
            shown = enabledItems(*menu);
            for (QAction* action : menu->actions())
                if (action->text() == qs(text(kGridMenuRemoveFromShow)))
                    menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        const QPoint point = view.cellViewportRect(1).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, point,
                                view.viewport()->mapToGlobal(point));
        QApplication::sendEvent(view.viewport(), &click);
        QCOMPARE(requested.size(), 1);
        QVERIFY(shown.contains(qs(text(kGridMenuImageProperties))));
        QTRY_COMPARE(window.frame.document().show().entryCount(), std::size_t{2});
        std::vector<std::string> expected = before;
        expected.erase(expected.begin() + 1);
        QCOMPARE(window.entryNames(), expected);
        QVERIFY(window.frame.document().show().isModified());
        QVERIFY(std::filesystem::exists(program.dir / "pics" / before[1])); // the file stays
    }

    // Shift+F10 raises the menu at the keyboard's cell, which the press selects.
    void shiftF10RaisesTheMenuAtTheCursor() {
        Program program;
        Window window(program, false);
        CQuilletView& view = window.frame.view();
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_Right);
        QTest::keyClick(&view, Qt::Key_Right);
        window.select({});
        QSignalSpy requested(&view, &CQuilletView::contextMenuRequested);
        gui_tests::whenModalOpens([](QWidget* popup) { QTest::keyClick(popup, Qt::Key_Escape); });
        QTest::keyClick(&view, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(requested.size(), 1);
        const QPoint cell = view.cellViewportRect(1).center();
        QCOMPARE(requested.front().front().toPoint(), view.viewport()->mapToGlobal(cell));
        QCOMPARE(view.selectedCount(), 1);
        QVERIFY(view.list().item(1)->selected);
    }

    // Add image(s): a file of the show's folder is appended; one from elsewhere is copied into
    // the folder after Yes to question 257, and the copy is appended. The show is modified.
    void addImagesAppendsAndCopiesFromElsewhere() {
        Program program;
        Window window(program, true);
        QVERIFY(!window.frame.document().show().isModified());
        writeFile(program.dir / "pics" / "d.jpg", "x");
        writeFile(program.dir / "elsewhere" / "e.jpg", "x");
        std::string askedIn;
        window.frame.dialogs().askImageFiles = [&](const std::string& folder) {
            askedIn = folder;
            return std::vector<std::string>{program.dir.str("pics/d.jpg"),
                                            program.dir.str("elsewhere/e.jpg")};
        };
        window.prompter.queue(Answer::Yes);
        window.frame.runCommand(CommandId::AddImages);
        QCOMPARE(QString::fromStdString(askedIn), QString::fromStdString(program.dir.str("pics")));
        const std::vector<std::string> names = window.entryNames();
        QCOMPARE(names.size(), std::size_t{5});
        QCOMPARE(names[3], std::string("d.jpg"));
        QCOMPARE(names[4], std::string("e.jpg"));
        QCOMPARE(window.frame.document().show().showList().at(4)->image,
                 program.dir.str("pics/e.jpg"));
        QVERIFY(std::filesystem::exists(program.dir / "pics" / "e.jpg"));
        QVERIFY(window.frame.document().show().isModified());
        QTRY_COMPARE(window.frame.view().list().count(), std::size_t{5});
    }

    // Add a sub show: a show outside the show's folder is refused with message 249; the show's
    // own file adds nothing.
    void aSubShowFromElsewhereIsRefused() {
        Program program;
        Window window(program, true);
        writeFile(program.dir / "elsewhere" / "other.ini", "[SHOW]\r\n");
        std::string file;
        window.frame.dialogs().askSubShowFile = [&](const std::string&) {
            return std::optional<std::string>(file);
        };
        file = program.dir.str("elsewhere/other.ini");
        window.frame.runCommand(CommandId::AddSubShow);
        QCOMPARE(window.prompter.events().back().text,
                 std::string(text(kSubShowOutsideProjectFolder)));
        file = program.dir.str("pics/show.ini");
        const std::size_t messages = window.prompter.messageCount();
        window.frame.runCommand(CommandId::AddSubShow);
        QCOMPARE(window.prompter.messageCount(), messages);
        QCOMPARE(window.frame.document().show().entryCount(), std::size_t{3});
        QVERIFY(!window.frame.document().show().isModified());
    }

    // Sort by file name puts the entries in name order without regard to case; Cancel in the
    // dialog leaves the show as it was.
    void sortByNameReordersTheShow() {
        Program program;
        Window window(program, true);
        writeFile(program.dir / "pics" / "0.jpg", "x");
        window.frame.dialogs().askImageFiles = [&](const std::string&) {
            return std::vector<std::string>{program.dir.str("pics/0.jpg")};
        };
        window.frame.runCommand(CommandId::AddImages);
        QTRY_VERIFY(!window.frame.view().productionRunning());
        window.frame.runCommand(CommandId::SaveShow);
        const std::vector<std::string> unsorted = window.entryNames();
        QCOMPARE(unsorted.back(), std::string("0.jpg"));

        window.frame.dialogs().askSortOrder = [] { return std::optional<ShowSortOrder>(); };
        window.frame.runCommand(CommandId::SortImages);
        QCOMPARE(window.entryNames(), unsorted);
        QVERIFY(!window.frame.document().show().isModified());

        window.frame.dialogs().askSortOrder = [] {
            return std::optional<ShowSortOrder>(ShowSortOrder::FileName);
        };
        window.frame.runCommand(CommandId::SortImages);
        QCOMPARE(window.entryNames(),
                 (std::vector<std::string>{"0.jpg", "a.jpg", "b.jpg", "c.JPG"}));
        QVERIFY(window.frame.document().show().isModified());
    }

    // Select all selects everything, and nothing once everything is selected; the Image menu's
    // item does the same.
    void selectAllToggles() {
        Program program;
        Window window(program, false);
        window.select({1});
        window.frame.runCommand(CommandId::SelectAllImages);
        QCOMPARE(window.frame.view().selectedCount(), 3);
        window.frame.runCommand(CommandId::SelectAllImages);
        QCOMPARE(window.frame.view().selectedCount(), 0);
        QVERIFY(window.frame.action(CommandId::SelectAllImages)->isEnabled());
        window.frame.action(CommandId::SelectAllImages)->trigger();
        QCOMPARE(window.frame.view().selectedCount(), 3);
    }

    // "Create and open new sub folder": a name that is no plain folder name is refused with a
    // message and nothing is made; a good one is made and opened; an existing one is opened.
    void aNewFolderWithABadNameIsRefused() {
        Program program;
        Window window(program, false);
        const std::string pics = program.dir.str("pics");
        std::string name;
        window.frame.dialogs().askSubfolderName = [&](const std::string& parent) {
            return parent == pics ? std::optional<std::string>(name) : std::nullopt;
        };
        for (const char* bad : {"", ".", "..", "a/b", "../up"}) {
            name = bad;
            const std::size_t messages = window.prompter.messageCount();
            window.frame.runCommand(CommandId::CreateAndOpenSubfolder);
            QCOMPARE(window.prompter.messageCount(), messages + 1);
            QCOMPARE(window.prompter.events().back().text,
                     textWith(kFolderNameRefused, std::string(bad)));
            QCOMPARE(program.app.imageFolder(), pics);
        }
        QVERIFY(!std::filesystem::exists(program.dir / "up"));
        QVERIFY(!std::filesystem::exists(program.dir / "pics" / "a"));

        name = "fresh";
        window.frame.runCommand(CommandId::CreateAndOpenSubfolder);
        QVERIFY(std::filesystem::is_directory(program.dir / "pics" / "fresh"));
        QCOMPARE(program.app.imageFolder(), program.dir.str("pics/fresh"));

        // Back in the pictures, the same name again: the folder is there and simply opened.
        program.app.setImageFolder(pics);
        window.frame.runCommand(CommandId::UpdateMainWindow);
        QTRY_VERIFY(!window.frame.view().productionRunning());
        const std::size_t messages = window.prompter.messageCount();
        window.frame.runCommand(CommandId::CreateAndOpenSubfolder);
        QCOMPARE(window.prompter.messageCount(), messages);
        QCOMPARE(program.app.imageFolder(), program.dir.str("pics/fresh"));
    }

    // Dialog 203: file name by default, the date when chosen; every control named.
    void theSortDialogGivesTheChosenOrder() {
        SortShowDialog dialog;
        QCOMPARE(gui_tests::unnamedControls(&dialog), QStringList{});
        QCOMPARE(dialog.windowTitle(), qs(text(kSortDialogCaption)));
        QCOMPARE(dialog.order(), ShowSortOrder::FileName);
        dialog.byCreateDate()->setChecked(true);
        QCOMPARE(dialog.order(), ShowSortOrder::CreationDate);
    }
};

QUILLET_GUI_TEST(GridMenuTest)
#include "GridMenuTest.moc"
