// quillet-cli: the show editor's work without windows, for scripts and tests.
#include "editor/cli/Commands.h"
#include "editor/res/Strings.h"
#include "platform/system/GlibLeakSuppression.h"
#include "quillet/Version.h"

#include <iostream>
#include <string_view>

namespace {

// One row per subcommand: the word typed after the program name, the string id of its usage line,
// and the function that receives the arguments after that word.
struct Command {
    std::string_view name;
    quillet::StringId usage;
    int (*run)(quillet::cli::CliArgs&);
};

// The row order is the order of the usage lines. export-video exists only in builds with
// QUILLET_HAVE_VIDEO_EXPORT and is an unknown command elsewhere.
constexpr Command kCommands[] = {
    {"show", quillet::kCliCommandShow, quillet::cli::showCommand},
    {"import", quillet::kCliCommandImport, quillet::cli::importCommand},
    {"create-show", quillet::kCliCommandCreateShow, quillet::cli::createShowCommand},
    {"scramble", quillet::kCliCommandScramble, quillet::cli::scrambleCommand},
    {"descramble", quillet::kCliCommandDescramble, quillet::cli::descrambleCommand},
    {"thumbs", quillet::kCliCommandThumbs, quillet::cli::thumbsCommand},
    {"avi-info", quillet::kCliCommandAviInfo, quillet::cli::aviInfoCommand},
    {"webshow", quillet::kCliCommandWebshow, quillet::cli::webshowCommand},
    {"cd", quillet::kCliCommandCd, quillet::cli::cdCommand},
    {"present", quillet::kCliCommandPresent, quillet::cli::presentCommand},
#ifdef QUILLET_HAVE_VIDEO_EXPORT
    {"export-video", quillet::kCliCommandExportVideo, quillet::cli::exportVideoCommand},
#endif
};

// Returns its code so that callers can write `return usage(...)`. Asked-for help goes to stdout
// with 0; a mistake goes to stderr with 2.
int usage(std::ostream& out, int code) {
    out << quillet::text(quillet::kCliUsage) << '\n';
    for (const Command& command : kCommands)
        out << "  " << quillet::text(command.usage) << '\n';
    return code;
}

int version() {
    const auto& v = quillet::version::kFileVersion;
    std::cout << "quillet-cli " << v[0] << '.' << v[1] << '.' << v[2] << '.' << v[3] << " ("
              << quillet::version::kPrivateBuild << ")\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage(std::cerr, 2);
    const std::string_view name = argv[1];
    // Help and version are checked before the table, so no command row can take these words.
    if (name == "--help" || name == "-h" || name == "help") return usage(std::cout, 0);
    if (name == "--version") return version();
    for (const Command& command : kCommands) {
        if (command.name == name) {
            // Only argv[2] onward reaches the command; the program path and the command name are
            // not part of its arguments.
            quillet::cli::CliArgs args(std::vector<std::string>(argv + 2, argv + argc));
            return command.run(args);
        }
    }
    std::cerr << "quillet-cli: " << quillet::textWith(quillet::kCliUnknownCommand, name) << '\n';
    return usage(std::cerr, 2);
}
