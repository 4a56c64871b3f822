// quillet: the show editor. The start steps that need no window run here; "-C" ends after
// writing its show file, without a display. The main window is still to come: until then the
// program reports what it would open.
#include "editor/app/CQuilletApp.h"
#include "editor/app/ShowCreation.h"
#include "platform/text/Paths.h"
#include "quillet/Version.h"

#include <QtGlobal>
#include <cstdio>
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
        "       quillet --version | --help\n");
}

bool createShow(const quillet::CQuilletApp& app, const std::string& path) {
    const platform::Result created = quillet::createShowFromFolder(path, app.fileVersion());
    if (created) return true;
    std::fprintf(stderr, "quillet: %s: %s\n", path.c_str(), created.message().c_str());
    return false;
}

int run(quillet::CQuilletApp& app) {
    if (app.folderWindowMode()) {
        std::printf("quillet: would open folder window %d on %s\n", app.folderWindowNumber(),
                    app.imageFolder().c_str());
        return 0;
    }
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
        std::printf("quillet: would open %s in show mode\n", path.c_str());
        return 0;
    }
    if (line.shellCommand() == quillet::CQuilletCommandLine::ShellCommand::FileOpen &&
        !line.fileName().empty()) {
        std::printf("quillet: would open %s in show mode\n",
                    platform::absoluteNormalPath(line.fileName()).c_str());
        return 0;
    }
    printVersion();
    printUsage(stdout);
    return 0;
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
    const int code = run(app);
    app.exit();
    return code;
}
