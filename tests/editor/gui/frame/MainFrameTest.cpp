// The main window on Qt's offscreen platform: menus and toolbar made from the command table,
// the mode switch with its rules, the show commands through scripted dialogs and questions,
// the help assistant, and the close with its questions.
#include "editor/app/CQuilletApp.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/gui/common/MessageBoxPrompter.h"
#include "editor/gui/dialogs/FolderChooser.h"
#include "editor/gui/dialogs/HelpAssistantDialog.h"
#include "editor/gui/dialogs/NewShowDialog.h"
#include "editor/gui/frame/CMainFrame.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/res/Strings.h"
#include "platform/ui/Prompter.h"
#include "tests/editor/gui/GuiTests.h"
#include "tests/editor/gui/frame/FrameFixture.h"
#include "tests/support/TestFiles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>

using namespace quillet;
using platform::Answer;
using quillet::frame_tests::Program;
using quillet::frame_tests::qs;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Services as the program hands them over, with an explorer bar that is a plain dock.
FrameServices servicesWithExplorer(QStringList* pagesOpened = nullptr) {
    FrameServices services;
    services.openHelpPage = [pagesOpened](QWidget*, const QString& page) {
        if (pagesOpened) pagesOpened->push_back(page);
    };
    services.createExplorerBar = [](CMainFrame& frame) {
        auto* bar = new QDockWidget(QStringLiteral("Explorer"), &frame);
        bar->setObjectName(QStringLiteral("explorer"));
        bar->setWidget(new QWidget(bar));
        return bar;
    };
    services.setExplorerFolder = [](QDockWidget* bar, const QString& folder) {
        bar->setProperty("folder", folder);
    };
    services.explorerFolder = [](QDockWidget* bar) { return bar->property("folder").toString(); };
    return services;
}

// The controls of a window that a screen reader names: buttons, edits and lists it shows.
QStringList unnamedControls(QWidget* window) {
    QStringList unnamed;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QLineEdit*>(widget) &&
            !qobject_cast<QAbstractItemView*>(widget))
            continue;
        if (!widget->isVisibleTo(window)) continue; // a hidden header is not read
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.push_back(QString::fromLatin1(widget->metaObject()->className()));
    }
    return unnamed;
}

} // namespace

class MainFrameTest : public QObject {
    Q_OBJECT

private slots:
    void menusAndToolbarComeFromTheTable() {
        Program program;
        CMainFrame frame(program.app, servicesWithExplorer());
        const QList<QAction*> menus = frame.menuBar()->actions();
        QCOMPARE(menus.size(), 7);
        QCOMPARE(menus.front()->text(), qs(text(kMenuFile)));
        QCOMPARE(menus.back()->text(), qs(text(kMenuHelp)));
        for (const CommandInfo& command : commandTable()) {
            QAction* action = frame.action(command.id);
            QVERIFY(action);
            QVERIFY2(!action->text().isEmpty(), qPrintable(action->objectName()));
            QVERIFY2(!action->statusTip().isEmpty(), qPrintable(action->objectName()));
        }
        // The key text of the resource's label is shown from the shortcut.
        QCOMPARE(frame.action(CommandId::NewShow)->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+N")));
        QVERIFY(!frame.action(CommandId::NewShow)->text().contains(QLatin1Char('\t')));
        QCOMPARE(frame.action(CommandId::OpenShow)->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+O")));

        auto* toolbar = frame.findChild<QToolBar*>(QStringLiteral("toolbar"));
        QVERIFY(toolbar);
        QList<QAction*> buttons;
        for (QAction* a : toolbar->actions())
            if (!a->isSeparator()) buttons.push_back(a);
        QCOMPARE(buttons.size(), 10);
        QCOMPARE(buttons.front(), frame.action(CommandId::NewShow));
        QCOMPARE(buttons.back(), frame.action(CommandId::About));
        for (QAction* button : buttons)
            QVERIFY(!button->icon().isNull());
        QVERIFY(!toolbar->accessibleName().isEmpty());
        QVERIFY(frame.explorerBar());
    }

    // Hovering a menu item puts its status text into the status bar's prompt pane.
    void theStatusBarShowsTheCommandsPrompt() {
        Program program;
        CMainFrame frame(program.app, servicesWithExplorer());
        frame.show();
        frame.action(CommandId::ToggleMode)->showStatusText(&frame);
        QCOMPARE(frame.statusBar()->currentMessage(), qs(statusText(CommandId::ToggleMode)));
    }

    void commandsWithoutTheirWindowAreDisabled() {
        Program program;
        CMainFrame frame(program.app, FrameServices{});
        frame.show();
        QVERIFY(!frame.action(CommandId::About)->isEnabled());
        QVERIFY(!frame.action(CommandId::ThumbnailSettings)->isEnabled());
        QVERIFY(!frame.action(CommandId::ViewImage)->isEnabled());
        QVERIFY(frame.action(CommandId::NewShow)->isEnabled());
        QVERIFY(frame.action(CommandId::OpenFolderInMainWindow)->isEnabled());
        // A window of another area plugs its command in with one registration.
        int abouts = 0;
        frame.commands().handle(CommandId::About, [&] { ++abouts; });
        frame.runCommand(CommandId::About);
        QCOMPARE(abouts, 1);
        QVERIFY(frame.action(CommandId::About)->isEnabled());
    }

    // An untitled show cannot be shown: the switch starts "New Show", whose Cancel leaves the
    // program in browser mode.
    void switchingWithAnUntitledShowStartsNewShow() {
        Program program;
        CMainFrame frame(program.app, servicesWithExplorer());
        int asked = 0;
        frame.dialogs().askNewShow = [&]() -> std::optional<NewShowRequest> {
            ++asked;
            return std::nullopt;
        };
        frame.start();
        frame.runCommand(CommandId::ToggleMode);
        QCOMPARE(asked, 1);
        QVERIFY(!frame.showMode());
    }

    // New show from the current folder: show mode, its three images, the explorer hidden and
    // F2 disabled; back in browser mode both return and the item's text follows.
    void newShowSwitchesToShowModeAndBack() {
        Program program;
        CMainFrame frame(program.app, servicesWithExplorer());
        frame.dialogs().askNewShow = [] { return std::optional<NewShowRequest>(NewShowRequest{}); };
        frame.start();
        QTRY_VERIFY(!frame.view().productionRunning());
        QCOMPARE(frame.document().folderThumbs().count(), std::size_t{3});

        frame.runCommand(CommandId::NewShow);
        QVERIFY(frame.showMode());
        QCOMPARE(frame.document().show().entryCount(), std::size_t{3});
        QVERIFY(frame.explorerBar()->isHidden());
        QTRY_VERIFY(!frame.view().productionRunning());
        QVERIFY(!frame.action(CommandId::OpenFolderInMainWindow)->isEnabled());
        QCOMPARE(frame.action(CommandId::ToggleMode)->text(), qs(text(kMenuSwitchToBrowserMode)));

        frame.runCommand(CommandId::ToggleMode);
        QVERIFY(!frame.showMode());
        QVERIFY(!frame.explorerBar()->isHidden());
        QVERIFY(frame.action(CommandId::OpenFolderInMainWindow)->isEnabled());
        QCOMPARE(frame.action(CommandId::ToggleMode)->text(), qs(text(kMenuSwitchToShowMode)));
    }

    // A switch asked for during a production run waits for the run's end, and is not lost.
    void aSwitchDuringProductionIsDeferred() {
        Program program;
        CMainFrame frame(program.app, servicesWithExplorer());
        frame.dialogs().askNewShow = [] { return std::optional<NewShowRequest>(NewShowRequest{}); };
        frame.start();
        QTRY_VERIFY(!frame.view().productionRunning());
        frame.runCommand(CommandId::NewShow);
        QTRY_VERIFY(!frame.view().productionRunning());
        QVERIFY(frame.view().startProduction(program.dir.str("pics"), false));
        frame.runCommand(CommandId::ToggleMode);
        QVERIFY(frame.showMode()); // not yet: the run is stopped first
        QTRY_VERIFY(!frame.showMode());
    }

    // Save As writes the show, the title names it, and it opens again in show mode.
    void saveAsWritesTheShowAndItOpensAgain() {
        Program program;
        CMainFrame frame(program.app, servicesWithExplorer());
        const std::string path = program.dir.str("pics/holiday.ini");
        frame.dialogs().askNewShow = [] { return std::optional<NewShowRequest>(NewShowRequest{}); };
        frame.dialogs().askSaveAs = [&](const std::string&) {
            return std::optional<SaveAsChoice>(SaveAsChoice{path, false, false});
        };
        frame.start();
        QTRY_VERIFY(!frame.view().productionRunning());
        frame.runCommand(CommandId::NewShow);
        frame.runCommand(CommandId::SaveShowAs);
        QVERIFY(std::filesystem::exists(path));
        QVERIFY(frame.windowTitle().startsWith(qs(path)));
        QVERIFY(!frame.document().show().isModified());

        CMainFrame second(program.app, servicesWithExplorer());
        second.dialogs().askOpenPath = [&](const std::string&) {
            return std::optional<std::string>(path);
        };
        program.app.setShowMode(false);
        second.start();
        second.runCommand(CommandId::OpenShow);
        QTRY_VERIFY(second.showMode());
        QCOMPARE(second.document().show().entryCount(), std::size_t{3});
    }

    // A save that fails says why and keeps the show marked modified.
    void aFailedSaveShowsItsReasonAndKeepsTheShowModified() {
        Program program;
        CMainFrame frame(program.app, servicesWithExplorer());
        platform::ScriptedPrompter prompter;
        frame.setPrompter(&prompter);
        frame.dialogs().askNewShow = [] { return std::optional<NewShowRequest>(NewShowRequest{}); };
        frame.dialogs().askSaveAs = [&](const std::string&) {
            return std::optional<SaveAsChoice>(
                SaveAsChoice{program.dir.str("missing/folder/show.ini"), false, false});
        };
        frame.start();
        QTRY_VERIFY(!frame.view().productionRunning());
        frame.runCommand(CommandId::NewShow);
        QVERIFY(frame.document().show().isModified());
        frame.runCommand(CommandId::SaveShowAs);
        QCOMPARE(prompter.messageCount(), std::size_t{1});
        QVERIFY(frame.document().show().isModified());
        frame.setPrompter(nullptr);
    }

    // Closing a changed show asks message 245: Cancel keeps the window, No closes it; the
    // window's placement is kept in the settings.
    void closingAChangedShowAsks() {
        Program program;
        CMainFrame frame(program.app, servicesWithExplorer());
        platform::ScriptedPrompter prompter({Answer::Cancel, Answer::No});
        frame.setPrompter(&prompter);
        frame.dialogs().askSaveAs = [&](const std::string&) {
            return std::optional<SaveAsChoice>(
                SaveAsChoice{program.dir.str("pics/show.ini"), false, false});
        };
        frame.start();
        QTRY_VERIFY(!frame.view().productionRunning());
        frame.runCommand(CommandId::SaveShowAs);
        frame.document().show().editSettings([](ShowSettings& s) { s.title = "changed"; });
        QVERIFY(!frame.close());
        QVERIFY(frame.isVisible());
        QCOMPARE(prompter.events().back().text, std::string(text(kSaveChangedShowQuestion)));
        QVERIFY(frame.close());
        QCOMPARE(prompter.questionCount(), std::size_t{2});
        QVERIFY(program.app.settings().readBinary("Settings", "Window Position").has_value());
        frame.setPrompter(nullptr);
    }

    // A close during a production run stops the run and closes once it has ended.
    void closingDuringProductionWaitsForTheRun() {
        Program program;
        CMainFrame frame(program.app, servicesWithExplorer());
        frame.start();
        QVERIFY(frame.view().productionRunning());
        frame.close();
        QTRY_VERIFY(!frame.isVisible());
        QVERIFY(!frame.view().productionRunning());
    }

    // The assistant: offered when idle, closed for good by its Close button until the next mode
    // switch; its box switches the automatic start off in the settings.
    void theHelpAssistantFollowsItsRules() {
        Program program;
        QStringList pages;
        CMainFrame frame(program.app, servicesWithExplorer(&pages));
        frame.start();
        frame.idleTimePassed();
        QVERIFY(frame.helpAssistant());
        const QList<QPushButton*> links = frame.helpAssistant()->findChildren<QPushButton*>();
        QCOMPARE(links.size(), 11); // ten topics and Close
        links.front()->click();
        QCOMPARE(pages, QStringList{QStringLiteral("help_mode.htm")});

        frame.helpAssistant()->findChild<QCheckBox*>()->setChecked(true);
        links.back()->click();
        QTRY_VERIFY(!frame.helpAssistant());
        QVERIFY(frame.helpAssistantState().dismissed);
        QCOMPARE(program.app.settings().readInt(kSettingsSection, "Help-Assistant", 1), 0);
        QCOMPARE(frame.action(CommandId::HelpAssistantAutoStart)->text(),
                 qs(text(kMenuStartHelpAssistantAutoStart)));
        frame.idleTimePassed();
        QVERIFY(!frame.helpAssistant());

        frame.runCommand(CommandId::HelpAssistantAutoStart); // on again, and opened
        QVERIFY(frame.helpAssistant());
        QCOMPARE(program.app.settings().readInt(kSettingsSection, "Help-Assistant", 0), 1);
        frame.runCommand(CommandId::ToggleHelpAssistant);
        QTRY_VERIFY(!frame.helpAssistant());
    }

    // Every button, edit and list of the main window's dialogs has a name a screen reader reads.
    void everyControlHasAnAccessibleName() {
        Program program;
        NewShowDialog newShow;
        QCOMPARE(unnamedControls(&newShow), QStringList{});
        FolderChooserDialog chooser(program.dir.str("pics"));
        QCOMPARE(unnamedControls(&chooser), QStringList{});
        QCOMPARE(chooser.folder(), program.dir.str("pics"));
        MessageBoxPrompter prompter(nullptr);
        CreateFolderDialog create(program.dir.str("pics"), CreateFolderMode::Create, prompter);
        QCOMPARE(unnamedControls(&create), QStringList{});
        CHelpAssistantDlg assistant(helpTopics(true));
        QCOMPARE(unnamedControls(&assistant), QStringList{});
    }

    // A screen reader reads the content, not only a caption: the folder chooser's chosen folder
    // is the value of the field its caption names, and the status bar's progress pane is read
    // by its text. The chooser keeps its start folder in sight once the folders are read, even
    // deep in a long list.
    void theChosenFolderAndTheProgressAreReadAloud() {
        Program program;
        for (int i = 0; i < 80; ++i)
            std::filesystem::create_directories(program.dir / "many" /
                                                ("f" + std::to_string(100 + i)));
        const std::string start = program.dir.str("many/f175");
        FolderChooserDialog chooser(start);
        chooser.show();
        auto* field = chooser.findChild<QLineEdit*>();
        QVERIFY(field);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(accessible->text(QAccessible::Name), qs(text(kSelectedFolderLabel)).remove(':'));
        QCOMPARE(accessible->text(QAccessible::Value), qs(start));
        auto* tree = chooser.findChild<QAbstractItemView*>();
        const auto* folders = qobject_cast<const QFileSystemModel*>(tree->model());
        QTRY_COMPARE(folders->rowCount(folders->index(qs(program.dir.str("many")))), 80);
        QTest::qWait(300); // the tree lays the new rows out after they arrive
        QVERIFY(tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex())));

        CMainFrame frame(program.app, servicesWithExplorer());
        QLabel* pane = nullptr;
        for (QLabel* label : frame.statusBar()->findChildren<QLabel*>())
            if (label->accessibleDescription() == qs(text(kProgressPaneName))) pane = label;
        QVERIFY(pane);
        pane->setText(qs(textWith(kProducingThumbnails, {"3", "10"})));
        QCOMPARE(QAccessible::queryAccessibleInterface(pane)->text(QAccessible::Name),
                 pane->text());
    }

    // Creating a folder: the dialog makes it inside the parent; a name that cannot be made keeps
    // the dialog open with message 235.
    void theCreateFolderDialogMakesTheFolderOrSaysWhyNot() {
        Program program;
        platform::ScriptedPrompter prompter;
        CreateFolderDialog create(program.dir.str("pics"), CreateFolderMode::Create, prompter);
        create.nameEdit()->setText(QStringLiteral("a/b"));
        create.accept();
        QCOMPARE(create.result(), std::string());
        QCOMPARE(prompter.messageCount(), std::size_t{1});
        create.nameEdit()->setText(QStringLiteral("new"));
        create.accept();
        QCOMPARE(create.result(), program.dir.str("pics/new"));
        QVERIFY(std::filesystem::is_directory(program.dir / "pics" / "new"));
    }

    // After a show was saved and the mode switched back, the folder the user then chooses stays
    // the image folder: the title names it, F5 keeps it, and a save changes nothing of it.
    void browserModeKeepsTheFolderTheUserChose() {
        Program program;
        writeFile(program.dir / "big" / "one.jpg", "x");
        CMainFrame frame(program.app, servicesWithExplorer());
        const std::string show = program.dir.str("pics/holiday.ini");
        frame.dialogs().askNewShow = [] { return std::optional<NewShowRequest>(NewShowRequest{}); };
        frame.dialogs().askSaveAs = [&](const std::string&) {
            return std::optional<SaveAsChoice>(SaveAsChoice{show, false, false});
        };
        frame.start();
        QTRY_VERIFY(!frame.view().productionRunning());
        frame.runCommand(CommandId::NewShow);
        frame.runCommand(CommandId::SaveShowAs);
        QTRY_VERIFY(!frame.view().productionRunning());
        frame.runCommand(CommandId::ToggleMode);
        QTRY_VERIFY(!frame.showMode());
        QCOMPARE(program.app.imageFolder(), program.dir.str("pics")); // the show's folder

        const std::string big = program.dir.str("big");
        frame.explorerFolderChosen(qs(big));
        QTRY_COMPARE(program.app.imageFolder(), big);
        QTRY_VERIFY(!frame.view().productionRunning());
        QVERIFY(frame.windowTitle().startsWith(qs(big)));
        QCOMPARE(frame.document().folderThumbs().count(), std::size_t{1});

        frame.runCommand(CommandId::UpdateMainWindow); // F5
        QTRY_VERIFY(!frame.view().productionRunning());
        frame.runCommand(CommandId::SaveShow);
        QCOMPARE(program.app.imageFolder(), big);
        QCOMPARE(frame.currentFolder(), big);
        QVERIFY(frame.windowTitle().startsWith(qs(big)));
        QCOMPARE(frame.document().folderThumbs().count(), std::size_t{1});
    }

    // Closed in show mode (explorer hidden), the program starts again in browser mode with the
    // explorer shown: the mode decides, not the remembered window state.
    void theExplorerFollowsTheModeAfterARestart() {
        Program program;
        platform::ScriptedPrompter prompter({Answer::No}); // the new show is not saved
        {
            CMainFrame frame(program.app, servicesWithExplorer());
            frame.setPrompter(&prompter);
            frame.dialogs().askNewShow = [] {
                return std::optional<NewShowRequest>(NewShowRequest{});
            };
            frame.start();
            QTRY_VERIFY(!frame.view().productionRunning());
            frame.runCommand(CommandId::NewShow);
            QVERIFY(frame.explorerBar()->isHidden());
            QTRY_VERIFY(!frame.view().productionRunning());
            QVERIFY(frame.close());
        }
        program.app.setShowMode(false);
        CMainFrame again(program.app, servicesWithExplorer());
        again.setPrompter(&prompter);
        again.start();
        QVERIFY(!again.explorerBar()->isHidden());
        QTRY_VERIFY(!again.view().productionRunning());
    }

    // The image properties' Help button opens its page.
    void imagePropertiesHelpOpensItsPage() {
        Program program;
        QStringList pages;
        CMainFrame frame(program.app, servicesWithExplorer(&pages));
        frame.dialogs().askNewShow = [] { return std::optional<NewShowRequest>(NewShowRequest{}); };
        frame.start();
        QTRY_VERIFY(!frame.view().productionRunning());
        frame.runCommand(CommandId::NewShow);
        QTRY_VERIFY(!frame.view().productionRunning());
        frame.view().setFocus();
        QTest::keyClick(&frame.view(), Qt::Key_Home);
        QTimer::singleShot(0, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == qs(text(kImagePropertiesHelp))) button->click();
            static_cast<QDialog*>(dialog)->reject();
        });
        frame.runCommand(CommandId::ImageProperties);
        QCOMPARE(pages, QStringList{QStringLiteral("qu_image-properties.htm")});
    }

    // The assistant closed by the window manager (title bar button, Alt+F4) or Escape counts as
    // dismissed, like its Close button: it stays away until the next mode switch.
    void theHelpAssistantClosedByTheWindowStaysAway() {
        Program program;
        CMainFrame frame(program.app, servicesWithExplorer());
        frame.dialogs().askNewShow = [] { return std::optional<NewShowRequest>(NewShowRequest{}); };
        frame.start();
        for (const bool byEscape : {false, true}) {
            frame.resetHelpAssistant();
            frame.idleTimePassed();
            QVERIFY(frame.helpAssistant());
            if (byEscape)
                QTest::keyClick(frame.helpAssistant(), Qt::Key_Escape);
            else
                frame.helpAssistant()->close();
            QTRY_VERIFY(!frame.helpAssistant());
            QVERIFY(frame.helpAssistantState().dismissed);
            frame.idleTimePassed();
            QVERIFY(!frame.helpAssistant());
        }
        QCOMPARE(program.app.settings().readInt(kSettingsSection, "Help-Assistant", 1), 1);
        // A close by the program (the mode switch) is no dismissal.
        frame.runCommand(CommandId::NewShow);
        QVERIFY(!frame.helpAssistantState().dismissed);
        frame.idleTimePassed();
        QVERIFY(frame.helpAssistant());
        frame.runCommand(CommandId::ToggleMode);
        QTRY_VERIFY(!frame.helpAssistant());
        QVERIFY(!frame.helpAssistantState().dismissed);
    }

    // A folder window has no menus or bars and is a whole number of columns wide.
    void aFolderWindowIsAPlainWindow() {
        TempDir dir;
        writeFile(dir / "bin" / "quillet", "");
        writeFile(dir / "pics" / "a.jpg", "x");
        CQuilletApp app(dir.str("bin/quillet"));
        app.start({"-F", "[2]" + dir.str("pics")});
        QVERIFY(app.folderWindowMode());
        CMainFrame frame(app, servicesWithExplorer());
        QVERIFY(!frame.findChild<QToolBar*>());
        QVERIFY(!frame.explorerBar());
        QVERIFY(frame.menuBar()->actions().isEmpty());
        QCOMPARE((frame.width() - 30) % 100, 0);
        QVERIFY(!frame.action(CommandId::NewShow)->isEnabled());
    }
};

QUILLET_GUI_TEST(MainFrameTest)
#include "MainFrameTest.moc"
