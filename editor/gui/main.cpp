// quillet: the show editor. The start steps that need no window run first; "-C" ends after
// writing its show file, without a display. Then the main window opens: on the image folder,
// on a show ("-O", "-N", a plain path) in show mode, or as a folder window ("-F").
#include "editor/app/CQuilletApp.h"
#include "editor/app/IdleCheck.h"
#include "editor/app/ShowCreation.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/gui/frame/CMainFrame.h"
#include "platform/text/Paths.h"
#include "quillet/Version.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

void printVersion() {
    const auto& v = quillet::version::kFileVersion;
    std::printf("%s (file version %d.%d.%d.%d, Qt %s)\n", quillet::version::kPrivateBuild, v[0],
                v[1], v[2], v[3], qVersion());
}

void printUsage(std::FILE* out) {
    std::fprintf(
        out,
        "Usage: quillet [SHOW.ini]\n"
        "       quillet -C SHOW.ini    create a show from the images of the show file's folder\n"
        "       quillet -N SHOW.ini    create a show and open it\n"
        "       quillet -O SHOW.ini    open a show\n"
        "       quillet -F [N]FOLDER   a folder window, numbered N, on the folder\n"
        "       quillet --version | --help\n");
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

// What the program's services are: filled in by the areas that provide them (an empty hook
// leaves its command disabled).
quillet::FrameServices frameServices() {
    return {};
}

// The main window until it closes; the show to open at start, when one was named.
int runWindow(quillet::CQuilletApp& app, int& argc, char** argv, const std::string& showPath) {
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    QApplication::setDesktopFileName(QStringLiteral("example.orvane.Quillet"));
    const quillet::FrameServices services = frameServices();
    quillet::CMainFrame frame(app, services);
    frame.start();
    if (!showPath.empty() && !frame.openAtStart(showPath)) return 1;

    // The idle rule: more than five quiet seconds offer the help assistant.
    quillet::IdleCheck idle;
    QTimer idleTimer;
    QObject::connect(&idleTimer, &QTimer::timeout, &frame, [&] {
        if (idle.onIdle(QDateTime::currentSecsSinceEpoch(), app.busy())) frame.idleTimePassed();
    });
    idleTimer.start(1000);

    if (!app.folderWindowMode() && services.tipOfTheDay && app.commandLine().showSplash() &&
        app.settings().readInt(quillet::kTipSection, "StartUp", 0) == 0)
        QTimer::singleShot(0, &frame, [&] { services.tipOfTheDay(&frame); });
    return QApplication::exec();
}

// The start steps before the window; nullopt to go on with the window (and the show to open),
// else the exit code.
std::optional<int> prepare(quillet::CQuilletApp& app, std::string& showPath) {
    if (app.folderWindowMode()) return std::nullopt;
    const quillet::CQuilletCommandLine& line = app.commandLine();
    if (line.option() == "C" || line.option() == "N") {
        if (line.optionPath().empty()) {
            std::fprintf(stderr, "quillet: -%s needs the path of the show file to create\n",
                         line.option().c_str());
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
        std::fprintf(stderr, "quillet: the window needs a display (DISPLAY or WAYLAND_DISPLAY)\n");
        return 1;
    }
    const int code = runWindow(app, argc, argv, showPath);
    app.exit();
    return code;
}
