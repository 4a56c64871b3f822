// tessel-cli: the skin compiler's work without windows, for scripts and tests.
//   tessel-cli init PROJECT_DIR    seed a new project folder from the skin template
//   tessel-cli build PROJECT_DIR   save the project and build PlayerConfig.ini and OrvaneRes.dll
//   tessel-cli test PROJECT_DIR    start the player on the built skin
//   tessel-cli install PROJECT_DIR install the built skin for the player's shows
#include "skinc/build/CSkinBuilder.h"
#include "skinc/build/SkinInstaller.h"
#include "skinc/build/SkinTester.h"
#include "skinc/build/TesselFolders.h"
#include "skinc/project/CSkinProject.h"
#include "skinc/res/Strings.h"

#include "platform/text/Paths.h"
#include "quillet/Version.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <unistd.h>

using namespace tessel;

namespace {

// Returns the given code so callers can return it directly: 2 for misuse on stderr, 0 for help on
// stdout.
int usage(std::ostream& out, int code) {
    out << text(kCliUsage);
    return code;
}

bool loadProject(CSkinProject& project, const std::string& folder) {
    const platform::Result loaded = project.load(folder);
    if (loaded) return true;
    // Load failures are reported on stderr with the tool's prefix; the caller turns them into exit
    // code 1.
    std::cerr << "tessel-cli: " << loaded.message() << '\n';
    return false;
}

int initCommand(const std::string& folder) {
    CSkinProject project;
    project.folder = folder;
    std::error_code ec;
    // An error while checking counts as no project, so the seeding goes ahead.
    if (std::filesystem::exists(project.projectFilePath(), ec)) {
        // Seeding overwrites images of the same name: never over an existing project.
        std::cerr << "tessel-cli: " << textWith(kCliAlreadyAProject, {folder, kProjectFileName})
                  << '\n';
        return 1;
    }
    std::filesystem::create_directories(platform::toFsPath(folder), ec);
    if (ec) {
        std::cerr << "tessel-cli: " << textWithAll(kCliCannotCreate, {folder, ec.message()})
                  << '\n';
        return 1;
    }
    const auto templateFolder = tesselShareFolder() / kTemplateFolderName;
    // A count of zero is taken to mean the template folder is missing or empty, and the command
    // fails.
    const int copied = seedFromTemplate(templateFolder, platform::toFsPath(folder));
    if (copied == 0) {
        std::cerr << "tessel-cli: " << textWith(kCliTemplateMissing, templateFolder.string())
                  << '\n';
        return 1;
    }
    std::cout << textWithAll(kCliCopied, {std::to_string(copied), folder}) << '\n';
    return 0;
}

// The progress line of a build on a terminal, ended before the build's messages are printed.
class ProgressLine : public platform::Prompter {
public:
    // Wraps the real prompter. Each prompt or message first ends an open progress line, so it
    // starts on a fresh line instead of being overwritten by the next update.
    explicit ProgressLine(platform::Prompter& inner) : inner_(inner) {}
    // Ends a progress line that is still open when the build returns, so the shell prompt does not
    // land on it.
    ~ProgressLine() override { end(); }

    void show(const BuildProgress& progress) {
        // '\r' returns to the start of the line and "\x1b[K" erases what is left of it, so each
        // update overwrites the previous one, for example "3/12 logo.bmp".
        std::cerr << '\r' << progress.done << '/' << progress.total << ' '
                  << platform::fileNamePart(progress.currentFile) << "\x1b[K" << std::flush;
        open_ = true;
    }
    void end() {
        if (open_) std::cerr << '\n';
        open_ = false;
    }

    platform::Answer askYesNo(std::string_view text, std::string_view caption) override {
        end();
        return inner_.askYesNo(text, caption);
    }
    platform::Answer askYesNoCancel(std::string_view text, std::string_view caption) override {
        end();
        return inner_.askYesNoCancel(text, caption);
    }
    platform::Answer askOkCancel(std::string_view text, std::string_view caption) override {
        end();
        return inner_.askOkCancel(text, caption);
    }
    void showMessage(std::string_view text, platform::MessageKind kind,
                     std::string_view caption) override {
        end();
        inner_.showMessage(text, kind, caption);
    }

private:
    platform::Prompter& inner_;
    // Set by show and cleared by end; it makes end print a newline only when a progress line is
    // actually on screen.
    bool open_ = false;
};

int buildCommand(const std::string& folder) {
    CSkinProject project;
    if (!loadProject(project, folder)) return 1;
    platform::CommandLinePrompter prompter(false);
    ProgressLine line(prompter);
    CSkinBuilder builder(project);
    BuildControl control;
    // Progress is only drawn on a terminal, so redirected stderr gets no carriage returns or
    // escape codes.
    if (::isatty(STDERR_FILENO))
        control.progress = [&line](const BuildProgress& progress) { line.show(progress); };
    const platform::Result built = builder.build(control);
    // Reported through line, so the progress line is ended first. The true argument is the one
    // compileAndTest leaves false, the success message.
    reportBuild(built, line, true);
    return built.ok() ? 0 : 1;
}

int testCommand(const std::string& folder) {
    CSkinProject project;
    if (!loadProject(project, folder)) return 1;
    platform::CommandLinePrompter prompter(false);
    DetachedPlayerStarter starter;
    return testSkin(project, prompter, starter) ? 0 : 1;
}

int installCommand(const std::string& folder) {
    // The folder string converts to a filesystem path; installSkin itself derives the skin name
    // from it.
    const SkinInstall install = installSkin(folder);
    (install.result ? std::cout : std::cerr) << install.message << '\n';
    return install.result ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Exit code 2 marks misuse of the command line, and 1 marks a command that ran and failed.
    if (argc < 2) return usage(std::cerr, 2);
    const std::string_view command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") return usage(std::cout, 0);
    if (command == "--version") {
        const auto& v = quillet::version::kFileVersion;
        // Prints all four parts of the file version, separated by dots.
        std::cout << "tessel-cli " << v[0] << '.' << v[1] << '.' << v[2] << '.' << v[3] << '\n';
        return 0;
    }
    // Every command takes exactly one project folder; any other count is misuse.
    if (argc != 3) return usage(std::cerr, 2);
    const std::string folder = argv[2];
    if (command == "init") return initCommand(folder);
    if (command == "build") return buildCommand(folder);
    if (command == "test") return testCommand(folder);
    if (command == "install") return installCommand(folder);
    std::cerr << "tessel-cli: " << textWith(kCliUnknownCommand, command) << '\n';
    return usage(std::cerr, 2);
}
