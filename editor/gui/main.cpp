// quillet: the show editor. The start steps that need no window run first; "-C" ends after
// writing its show file, without a display. Then the main window opens: on the image folder,
// on a show ("-O", "-N", a plain path) in show mode, or as a folder window ("-F").
#include "editor/app/CQuilletApp.h"
#include "editor/app/IdleCheck.h"
#include "editor/app/ShowCreation.h"
#include "editor/app/StartTarget.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/gui/about/AboutDialog.h"
#include "editor/gui/about/SupportDialog.h"
#include "editor/gui/about/TipOfTheDayDialog.h"
#include "editor/gui/browser/ImageFileCommands.h"
#include "editor/gui/browser/ViewerCommands.h"
#include "editor/gui/dialogs/FolderChooser.h"
#include "editor/gui/explorer/CExplorerBar.h"
#include "editor/gui/folders/FolderWindows.h"
#include "editor/gui/folders/InstanceBusChannel.h"
#include "editor/gui/frame/CMainFrame.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/gui/grid/ThumbSettingsDialog.h"
#include "editor/gui/help/HelpViewer.h"
#include "editor/gui/publish/VideoExportCommands.h"
#include "editor/gui/publish/WebShowCommands.h"
#include "editor/gui/scrambler/ScramblerCommands.h"
#include "editor/gui/settings/SettingsSheet.h"
#include "editor/gui/settings/SettingsWizard.h"
#include "editor/res/Strings.h"
#include "platform/qt/DesktopLook.h"
#include "platform/qt/QtTexts.h"
#include "platform/system/GlibLeakSuppression.h"
#include "platform/system/Launcher.h"
#include "platform/system/TimingTrace.h"
#include "platform/text/Paths.h"
#include "quillet/Version.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

void printVersion() {
    const auto& v = quillet::version::kFileVersion;
    const std::string fileVersion = std::to_string(v[0]) + '.' + std::to_string(v[1]) + '.' +
                                    std::to_string(v[2]) + '.' + std::to_string(v[3]);
    std::printf("%s\n",
                quillet::textWith(quillet::kQuilletVersionLine,
                                  {quillet::version::kPrivateBuild, fileVersion, qVersion()})
                    .c_str());
}

void printUsage(std::FILE* out) {
    std::fprintf(out, "%s\n", std::string(quillet::text(quillet::kQuilletUsage)).c_str());
}

bool createShow(const quillet::CQuilletApp& app, const std::string& path) {
    const platform::Result created = quillet::createShowFromFolder(path, app.fileVersion());
    if (created) return true;
    std::fprintf(stderr, "quillet: %s: %s\n", path.c_str(), created.message().c_str());
    return false;
}

// Whether Qt can open a window: a display, or a platform chosen by hand (offscreen in tests).
bool haveDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// The windows of the other areas that the main window's own commands open (an empty hook leaves
// its command disabled).
quillet::FrameServices frameServices(quillet::CQuilletApp& app) {
    quillet::FrameServices services;
    services.openHelpPage = [](QWidget* parent, const QString& page) {
        quillet::openHelpPage(parent, page);
    };
    services.thumbnailSettings = [&app](QWidget* parent) {
        return quillet::editThumbSettings(parent, app);
    };
    services.showSettings = [&app](QWidget* parent, quillet::CQuilletDoc& doc) {
        return quillet::editShowSettings(parent, doc, app);
    };
    services.settingsWizard = [&app](QWidget* parent, quillet::CQuilletDoc& doc) {
        return quillet::runSettingsWizard(parent, doc, app);
    };
    services.createExplorerBar = [](quillet::CMainFrame& frame) -> QDockWidget* {
        auto* bar = new quillet::CExplorerBar(&frame);
        quillet::ExplorerServices explorer;
        explorer.createFolder = [](QWidget* parent,
                                   const QString& parentFolder) -> std::optional<QString> {
            const auto made = quillet::askCreateFolder(parent, parentFolder.toStdString());
            if (!made) return std::nullopt;
            return QString::fromStdString(*made);
        };
        bar->setServices(std::move(explorer));
        bar->setCommands(&frame.commandActions());
        QObject::connect(bar, &quillet::CExplorerBar::folderChosen, &frame,
                         &quillet::CMainFrame::explorerFolderChosen);
        return bar;
    };
    services.setExplorerFolder = [](QDockWidget* bar, const QString& folder) {
        static_cast<quillet::CExplorerBar*>(bar)->setFolder(folder);
    };
    services.explorerFolder = [](QDockWidget* bar) {
        return static_cast<quillet::CExplorerBar*>(bar)->folder();
    };
    return services;
}

// The commands of the windows that need nothing of the main window: each registers its own.
void registerAboutCommands(quillet::CMainFrame& frame, quillet::CQuilletApp& app) {
    using enum quillet::CommandId;
    quillet::CommandRegistry& commands = frame.commands();
    commands.handle(About, [&] { quillet::showAboutDialog(&frame, app); });
    commands.handle(Support, [&] { quillet::showSupportDialog(&frame); });
    commands.handle(TipOfTheDay, [&] { quillet::showTipOfTheDay(&frame, app); });
}

// The folder messages travel on the instance bus, so that the main window and its folder windows
// (each its own process) hear each other. Without the bus the program goes on alone and says
// once why.
void openInstanceBus(quillet::CQuilletApp& app) {
    quillet::InstanceBusOpening opening = quillet::openInstanceBusChannel();
    if (opening.channel)
        app.setFolderMessages(std::move(opening.channel));
    else
        std::fprintf(stderr, "quillet: %s\n", opening.failure.c_str());
}

// The bus's notifier belongs to the QApplication's event loop: the program takes its local
// channel back (and the bus's socket goes) before the QApplication ends, after the windows.
struct LocalChannelAtEnd {
    quillet::CQuilletApp& app;
    ~LocalChannelAtEnd() {
        app.setFolderMessages(std::make_unique<quillet::LocalFolderMessageChannel>());
    }
};

// The main window until it closes; the show to open at start, when one was named.
int runWindow(quillet::CQuilletApp& app, int& argc, char** argv, const std::string& showPath) {
    QApplication qtApp(argc, argv);
    platform::TimingTrace::program().mark("application-made");
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    QApplication::setDesktopFileName(QStringLiteral("example.orvane.Quillet"));
    platform::installQtTexts(quillet::buildLanguage());
    platform::installDesktopLook();
    openInstanceBus(app);
    const LocalChannelAtEnd localChannelAtEnd{app};
    const quillet::FrameServices services = frameServices(app);
    quillet::CMainFrame frame(app, services);
    registerAboutCommands(frame, app);
    quillet::registerScramblerCommands(frame, app, [&frame](std::string_view page) {
        quillet::openHelpPage(&frame, QString::fromUtf8(page.data(), qsizetype(page.size())));
    });
    quillet::registerPublishCommands(frame, app, [&frame](std::string_view page) {
        quillet::openHelpPage(&frame, QString::fromUtf8(page.data(), qsizetype(page.size())));
    });
    quillet::registerImageFileCommands(frame, app);
    // The main window's folder windows, or this folder window's answers to the main window.
    quillet::installFolderWindows(frame, app);
    quillet::registerVideoExportCommands(frame);
    // The viewer's and the compare window's context menus work on files as the grid's commands.
    quillet::ViewerWindows viewerWindows;
    viewerWindows.files = quillet::viewerFileCommands(app.settings());
    quillet::registerViewerCommands(frame, std::move(viewerWindows));
    // A folder or a picture named at start (a file manager's "Open with") is browsed; anything
    // else is a show.
    const quillet::StartTarget target = quillet::startTargetFor(showPath);
    if (!showPath.empty() && target.kind != quillet::StartTarget::Kind::Show)
        app.setImageFolder(target.folder);
    frame.start();
    platform::TimingTrace::program().mark("window-shown");
    if (target.kind == quillet::StartTarget::Kind::Picture)
        frame.view().selectWhenListed(target.path);
    if (!showPath.empty() && target.kind == quillet::StartTarget::Kind::Show &&
        !frame.openAtStart(showPath))
        return 1;

    // The idle rule: more than five quiet seconds offer the help assistant.
    quillet::IdleCheck idle;
    QTimer idleTimer;
    QObject::connect(&idleTimer, &QTimer::timeout, &frame, [&] {
        // Players adopted by this process (see reapEndedChildren) go once they have ended.
        platform::reapEndedChildren();
        if (idle.onIdle(QDateTime::currentSecsSinceEpoch(), app.busy())) frame.idleTimePassed();
    });
    idleTimer.start(1000);

    if (quillet::tipOfTheDayShowsAtStart(app))
        QTimer::singleShot(0, &frame, [&] { quillet::showTipOfTheDay(&frame, app); });
    return QApplication::exec();
}

// The start steps before the window; nullopt to go on with the window (and the show to open),
// else the exit code.
std::optional<int> prepare(quillet::CQuilletApp& app, std::string& showPath) {
    if (app.folderWindowMode()) return std::nullopt;
    const quillet::CQuilletCommandLine& line = app.commandLine();
    if (line.option() == "C" || line.option() == "N") {
        if (line.optionPath().empty()) {
            std::fprintf(stderr, "quillet: %s\n",
                         quillet::textWith(quillet::kQuilletNeedsShowPath, line.option()).c_str());
            printUsage(stderr);
            return 2;
        }
        const std::string path = platform::absoluteNormalPath(line.optionPath());
        if (!createShow(app, path)) return 1;
        if (line.option() == "C") return 0;
        showPath = path;
        return std::nullopt;
    }
    if (line.shellCommand() == quillet::CQuilletCommandLine::ShellCommand::FileOpen &&
        !line.fileName().empty())
        showPath = platform::absoluteNormalPath(line.fileName());
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--version") {
        printVersion();
        return 0;
    }
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        printUsage(stdout);
        return 0;
    }
    quillet::CQuilletApp app(quillet::CQuilletApp::runningProgramPath());
    app.start(args);
    std::string showPath;
    if (const std::optional<int> code = prepare(app, showPath)) return *code;
    if (!haveDisplay()) {
        std::fprintf(stderr, "quillet: %s\n",
                     std::string(quillet::text(quillet::kQuilletNeedsDisplay)).c_str());
        return 1;
    }
    const int code = runWindow(app, argc, argv, showPath);
    app.exit();
    return code;
}
