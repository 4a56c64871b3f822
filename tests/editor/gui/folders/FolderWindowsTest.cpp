// The folder windows on Qt's offscreen platform: the main window's commands for them (enabled
// while it has some, the start of a window, the messages to all of them), and a folder window
// (a plain window named by its number and folder that follows the messages meant for it and
// announces its exit). Both sides talk over the application's channel within this process.
#include "editor/gui/folders/FolderWindows.h"
#include "editor/app/CQuilletApp.h"
#include "editor/gui/commands/CommandActions.h"
#include "editor/gui/explorer/CExplorerBar.h"
#include "editor/gui/frame/CMainFrame.h"
#include "editor/res/Strings.h"
#include "platform/ui/Prompter.h"
#include "tests/editor/gui/GuiTests.h"
#include "tests/editor/gui/frame/FrameFixture.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

#include <filesystem>

using namespace quillet;
using quillet::frame_tests::Program;
using quillet::frame_tests::qs;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Every message the process's channel carries, in order.
struct Heard {
    explicit Heard(CQuilletApp& app) : app_(app) {
        id_ = app_.folderMessages().listen(
            [this](const FolderMessage& message) { messages.push_back(message); });
    }
    ~Heard() { app_.folderMessages().stopListening(id_); }
    std::vector<FolderMessageKind> kinds() const {
        std::vector<FolderMessageKind> kinds;
        for (const FolderMessage& message : messages)
            kinds.push_back(message.kind);
        return kinds;
    }
    std::vector<FolderMessage> messages;

private:
    CQuilletApp& app_;
    std::size_t id_ = 0;
};

FolderMessage messageOf(FolderMessageKind kind, int window = 0, int x = 0, int y = 0) {
    FolderMessage message;
    message.kind = kind;
    message.window = window;
    message.x = x;
    message.y = y;
    return message;
}

// The main window with its folder windows' commands, whose starts are recorded instead of run.
struct MainWindow {
    explicit MainWindow(Program& program, FrameServices services = {})
        : frame(program.app, std::move(services)) {
        frame.setPrompter(&prompter);
        FolderWindowHooks hooks;
        hooks.start = [this](const std::vector<std::string>& arguments, std::string* error) {
            starts.push_back(arguments);
            if (!startFails) return true;
            *error = "no such program";
            return false;
        };
        hooks.createFolder = [this](const std::string& parent) -> std::optional<std::string> {
            createdBelow.push_back(parent);
            if (newFolderName.empty()) return std::nullopt;
            std::filesystem::create_directories(std::filesystem::path(parent) / newFolderName);
            return parent + "/" + newFolderName;
        };
        hooks.pause = std::chrono::milliseconds(20);
        installFolderWindows(frame, program.app, hooks);
    }
    bool enabled(CommandId id) const { return frame.action(id)->isEnabled(); }

    platform::ScriptedPrompter prompter;
    CMainFrame frame;
    std::vector<std::vector<std::string>> starts;
    std::vector<std::string> createdBelow;
    std::string newFolderName;
    bool startFails = false;
};

using Starts = std::vector<std::vector<std::string>>;

std::vector<std::string> folderWindowStart(int number, const std::string& folder) {
    return {"-F", "[" + std::to_string(number) + "]" + folder};
}

constexpr CommandId kWindowCommands[] = {CommandId::MinimizeExternalWindows,
                                         CommandId::ArrangeExternalWindows,
                                         CommandId::CloseExternalWindows};

// A process started as folder window 4 on the pictures' folder.
struct FolderWindowProgram {
    FolderWindowProgram() {
        writeFile(dir / "bin" / "quillet", "");
        writeFile(dir / "pics" / "a.jpg", "x");
        app.start({"-F", "[4]" + dir.str("pics")});
    }
    TempDir dir;
    CQuilletApp app{dir.str("bin/quillet")};
};

} // namespace

class FolderWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Minimise, arrange and close all are offered only while a folder window is open; the
    // list follows the starts and the windows' exits.
    void theWindowCommandsAreEnabledWhileFolderWindowsAreOpen() {
        Program program;
        MainWindow main(program);
        for (CommandId id : kWindowCommands)
            QVERIFY(!main.enabled(id));
        QVERIFY(main.enabled(CommandId::OpenFolderInExternalWindow));

        const std::string pics = program.dir.str("pics");
        main.frame.runCommand(CommandId::OpenFolderInExternalWindow, {pics});
        QCOMPARE(main.starts, Starts{folderWindowStart(1, pics)});
        for (CommandId id : kWindowCommands)
            QVERIFY(main.enabled(id));

        // The folder window closes: the main window forgets it.
        program.app.folderMessages().broadcast(messageOf(FolderMessageKind::OnFolderExit, 1));
        for (CommandId id : kWindowCommands)
            QVERIFY(!main.enabled(id));
        QCOMPARE(program.app.context().externalWindows(), 0);
    }

    // The same folder twice: one start, then the window is brought to the front.
    void aFolderWithAWindowIsShownNotStartedAgain() {
        Program program;
        MainWindow main(program);
        Heard heard(program.app);
        const std::string pics = program.dir.str("pics");
        main.frame.runCommand(CommandId::OpenFolderInExternalWindow, {pics});
        main.frame.runCommand(CommandId::OpenFolderInExternalWindow, {pics});
        QCOMPARE(main.starts.size(), std::size_t(1));
        QCOMPARE(heard.kinds(), std::vector{FolderMessageKind::Show});
        QCOMPARE(heard.messages[0].window, 1);
    }

    // F3 asks for the folder, starting at the image folder; Cancel starts nothing.
    void theMenuCommandAsksForTheFolder() {
        Program program;
        MainWindow main(program);
        std::filesystem::create_directories(program.dir / "other");
        std::vector<std::string> askedAt;
        std::optional<std::string> answer;
        main.frame.dialogs().chooseFolder = [&](const std::string& start) {
            askedAt.push_back(start);
            return answer;
        };
        main.frame.runCommand(CommandId::OpenFolderInExternalWindow);
        QVERIFY(main.starts.empty());
        answer = program.dir.str("other");
        main.frame.runCommand(CommandId::OpenFolderInExternalWindow);
        QCOMPARE(askedAt,
                 (std::vector<std::string>{program.dir.str("pics"), program.dir.str("pics")}));
        QCOMPARE(main.starts, Starts{folderWindowStart(1, program.dir.str("other"))});
    }

    // The explorer's "create new subfolder and open it in an external window": the folder is
    // made below the folder the menu was opened on, then opened; Cancel does nothing.
    void aNewSubfolderOpensInAFolderWindow() {
        Program program;
        MainWindow main(program);
        const std::string pics = program.dir.str("pics");
        main.frame.runCommand(CommandId::CreateAndOpenInExternalWindow, {pics});
        QVERIFY(main.starts.empty());
        main.newFolderName = "new one";
        main.frame.runCommand(CommandId::CreateAndOpenInExternalWindow, {pics});
        QCOMPARE(main.createdBelow, (std::vector<std::string>{pics, pics}));
        QCOMPARE(main.starts, Starts{folderWindowStart(1, pics + "/new one")});
    }

    // A start that fails is reported with its reason, uses up its number and adds nothing.
    void aFailedStartIsReportedAndAddsNothing() {
        Program program;
        MainWindow main(program);
        const std::string pics = program.dir.str("pics");
        main.startFails = true;
        main.frame.runCommand(CommandId::OpenFolderInExternalWindow, {pics});
        QCOMPARE(main.prompter.messageCount(), std::size_t(1));
        QCOMPARE(main.prompter.events().back().text,
                 textWith(kFolderWindowNotStarted, {pics, "no such program"}));
        QVERIFY(!main.enabled(CommandId::CloseExternalWindows));
        main.startFails = false;
        main.frame.runCommand(CommandId::OpenFolderInExternalWindow, {pics});
        QCOMPARE(main.starts.back(), folderWindowStart(2, pics));
        QCOMPARE(main.prompter.messageCount(), std::size_t(1));
    }

    // Arrange places the windows one after the other without holding up the window: the
    // first message goes at once, each next one after the pause.
    void arrangeSendsEachPlaceAfterAPause() {
        Program program;
        MainWindow main(program);
        Heard heard(program.app);
        for (const char* name : {"a", "b", "c"}) {
            std::filesystem::create_directories(program.dir / name);
            main.frame.runCommand(CommandId::OpenFolderInExternalWindow, {program.dir.str(name)});
        }
        main.frame.runCommand(CommandId::ArrangeExternalWindows);
        QCOMPARE(heard.messages.size(), std::size_t(1)); // the rest waits for the event loop
        QTRY_COMPARE(heard.messages.size(), std::size_t(3));
        const QPoint expected[] = {{1, 1}, {11, 26}, {21, 51}};
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(heard.messages[k].kind, FolderMessageKind::Arrange);
            QCOMPARE(heard.messages[k].window, k + 1);
            QCOMPARE(QPoint(heard.messages[k].x, heard.messages[k].y), expected[k]);
        }
        // The others keep their order behind the pauses.
        main.frame.runCommand(CommandId::ArrangeExternalWindows);
        main.frame.runCommand(CommandId::MinimizeExternalWindows);
        main.frame.runCommand(CommandId::CloseExternalWindows);
        QTRY_COMPARE(heard.messages.size(), std::size_t(8));
        QCOMPARE(heard.messages[6].kind, FolderMessageKind::MinimizeAll);
        QCOMPARE(heard.messages[7].kind, FolderMessageKind::CloseAll);
    }

    // Closing the main window closes every folder window, at once.
    void closingTheMainWindowClosesTheFolderWindows() {
        Program program;
        MainWindow main(program);
        Heard heard(program.app);
        main.frame.runCommand(CommandId::OpenFolderInExternalWindow, {program.dir.str("pics")});
        main.frame.show();
        QVERIFY(main.frame.close());
        QCOMPARE(heard.kinds(), std::vector{FolderMessageKind::CloseAll});
    }

    // The explorer tree's items for folder windows are offered once their work is there.
    void theExplorerTreeOffersTheFolderWindowItems() {
        Program program;
        FrameServices services;
        services.createExplorerBar = [](CMainFrame& frame) -> QDockWidget* {
            auto* bar = new CExplorerBar(&frame);
            bar->setCommands(&frame.commandActions());
            return bar;
        };
        MainWindow main(program, services);
        auto* bar = static_cast<CExplorerBar*>(main.frame.explorerBar());
        QVERIFY(bar);
        const auto menu = bar->makeFolderTreeMenu();
        QStringList offered;
        for (QAction* action : menu->actions()) {
            const auto id = static_cast<CommandId>(action->data().toInt());
            if ((id == CommandId::OpenFolderInExternalWindow ||
                 id == CommandId::CreateAndOpenInExternalWindow) &&
                action->isEnabled())
                offered << action->text();
        }
        QCOMPARE(offered, (QStringList{qs(text(kTreeMenuOpenInExternalWindow)),
                                       qs(text(kTreeMenuCreateAndOpenInExternalWindow))}));
        // Chosen there, it opens the tree's folder.
        bar->setFolder(qs(program.dir.str("pics")));
        bar->runCommand(CommandId::OpenFolderInExternalWindow);
        QCOMPARE(main.starts, Starts{folderWindowStart(1, program.dir.str("pics"))});
    }

    // A folder window: no menu, toolbar, status bar or explorer; named "number: folder"; its
    // folder fixed (the grid's menu cannot open another) and no image properties.
    void aFolderWindowIsAPlainWindowOnItsFolder() {
        FolderWindowProgram program;
        CMainFrame frame(program.app);
        installFolderWindows(frame, program.app);
        QVERIFY(!frame.findChild<QToolBar*>());
        QVERIFY(!frame.findChild<QStatusBar*>());
        QVERIFY(!frame.findChild<QDockWidget*>());
        QVERIFY(!frame.findChild<QMenuBar*>() || frame.menuBar()->actions().isEmpty());
        QVERIFY(frame.windowTitle().startsWith(
            qs(textWith(kFolderWindowTitle, {"4", program.dir.str("pics")}))));
        QVERIFY(!frame.action(CommandId::ImageProperties)->isEnabled());
        QVERIFY(!frame.action(CommandId::OpenFolderInExternalWindow)->isEnabled());
        const auto menu = frame.makeGridMenu();
        for (QAction* action : menu->actions()) {
            const auto id = static_cast<CommandId>(action->data().toInt());
            QVERIFY(id != CommandId::OpenNewFolder && id != CommandId::CreateAndOpenSubfolder);
        }
    }

    // A folder window's place is not the main window's: closing it saves none.
    void aFolderWindowSavesNoPlace() {
        FolderWindowProgram program;
        CMainFrame frame(program.app);
        installFolderWindows(frame, program.app);
        frame.start();
        frame.close(); // once the thumbnail run has stopped
        QTRY_VERIFY(!frame.isVisible());
        QVERIFY(!program.app.settings().readBinary("Settings", "Window Position").has_value());
    }

    // The messages a folder window follows: those for all windows, and those with a number
    // only when it is its own.
    void aFolderWindowFollowsTheMessagesMeantForIt() {
        FolderWindowProgram program;
        CMainFrame frame(program.app);
        installFolderWindows(frame, program.app);
        frame.start();
        frame.move(300, 200);
        FolderMessageChannel& channel = program.app.folderMessages();
        struct Step {
            const char* label;
            FolderMessage message;
            bool minimized;
            QPoint position;
        };
        const Step steps[] = {
            {"another's arrange",
             messageOf(FolderMessageKind::Arrange, 5, 31, 41),
             false,
             {300, 200}},
            {"its arrange", messageOf(FolderMessageKind::Arrange, 4, 31, 41), false, {31, 41}},
            {"another's minimise", messageOf(FolderMessageKind::Minimize, 3), false, {31, 41}},
            {"its minimise", messageOf(FolderMessageKind::Minimize, 4), true, {31, 41}},
            {"arrange all shows it", messageOf(FolderMessageKind::ArrangeAll), false, {31, 41}},
            {"minimise all", messageOf(FolderMessageKind::MinimizeAll), true, {31, 41}},
            {"another's show", messageOf(FolderMessageKind::Show, 5), true, {31, 41}},
            {"its show", messageOf(FolderMessageKind::Show, 4), false, {31, 41}},
            {"its arrange at 0, 0 only shows it",
             messageOf(FolderMessageKind::Arrange, 4),
             false,
             {31, 41}},
            {"another's close", messageOf(FolderMessageKind::Close, 5), false, {31, 41}},
            {"close all of another main window",
             messageOf(FolderMessageKind::OnFolderExit, 4),
             false,
             {31, 41}},
        };
        for (const Step& step : steps) {
            channel.broadcast(step.message);
            QCoreApplication::processEvents();
            QVERIFY2(frame.isVisible(), step.label);
            QVERIFY2(frame.isMinimized() == step.minimized, step.label);
            QVERIFY2(frame.pos() == step.position, step.label);
        }
    }

    // Closed by a message for it or for all, a folder window announces its exit once.
    void aFolderWindowClosesOnItsMessageAndAnnouncesItsExit() {
        for (const FolderMessage& closing :
             {messageOf(FolderMessageKind::Close, 4), messageOf(FolderMessageKind::CloseAll)}) {
            FolderWindowProgram program;
            CMainFrame frame(program.app);
            installFolderWindows(frame, program.app);
            Heard heard(program.app);
            frame.start();
            program.app.folderMessages().broadcast(closing);
            QTRY_VERIFY(!frame.isVisible());
            QCOMPARE(heard.kinds(), (std::vector{closing.kind, FolderMessageKind::OnFolderExit}));
            QCOMPARE(heard.messages.back().window, 4);
        }
    }

    // A folder with pictures scrambled with a password asks for it when the window opens.
    void aFolderWindowOnScrambledPicturesAsksForThePassword() {
        FolderWindowProgram program;
        writeFile(program.dir / "pics" / "b.XGP", "scrambled");
        CMainFrame frame(program.app);
        installFolderWindows(frame, program.app);
        int asked = 0;
        frame.dialogs().askImagePassword = [&]() -> std::optional<std::string> {
            ++asked;
            return std::nullopt;
        };
        frame.start();
        QTRY_COMPARE(asked, 1);
    }
};

QUILLET_GUI_TEST(FolderWindowsTest)
#include "FolderWindowsTest.moc"
