// quillet-cli: the show editor's work without windows, for scripts and tests.
#include "editor/cli/Commands.h"
#include "quillet/Version.h"

#include <iostream>
#include <string_view>

namespace {

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(quillet::cli::CliArgs&);
};

constexpr Command kCommands[] = {
    {"show", "show FILE [--yes|--no]   print a show file as JSON", quillet::cli::showCommand},
    {"import",
     "import OLD.ini   import a show of the first major version and save it in the current format",
     quillet::cli::importCommand},
    {"create-show", "create-show SHOW.ini   a show of every image in the show file's folder",
     quillet::cli::createShowCommand},
    {"scramble", "scramble DIR --key KEY [--password PW]   scramble the images of a folder",
     quillet::cli::scrambleCommand},
    {"descramble",
     "descramble DIR --key KEY [--password PW]   restore the scrambled images of a folder",
     quillet::cli::descrambleCommand},
    {"thumbs",
     "thumbs DIR [--size 0..4] [--jobs N] [--no-cache] [--out DIR]   make and time the "
     "thumbnails of a folder",
     quillet::cli::thumbsCommand},
    {"avi-info", "avi-info FILE   the AVI header as the editor reads it, as JSON",
     quillet::cli::aviInfoCommand},
    {"webshow",
     "webshow SHOW.ini --out DIR [--title T] [--home URL] ...   export the show as web pages",
     quillet::cli::webshowCommand},
    {"cd", "cd SHOW.ini   prepare the show's folder for a CD (Autorun.inf and the player files)",
     quillet::cli::cdCommand},
    {"present", "present SHOW.ini   start the Orvane player on the show",
     quillet::cli::presentCommand},
};

int usage(std::ostream& out, int code) {
    out << "Usage: quillet-cli COMMAND [ARGUMENTS]\n       quillet-cli --help | "
           "--version\n\nCommands:\n";
    for (const Command& command : kCommands)
        out << "  " << command.usage << '\n';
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
    if (name == "--help" || name == "-h" || name == "help") return usage(std::cout, 0);
    if (name == "--version") return version();
    for (const Command& command : kCommands) {
        if (command.name == name) {
            quillet::cli::CliArgs args(std::vector<std::string>(argv + 2, argv + argc));
            return command.run(args);
        }
    }
    std::cerr << "quillet-cli: unknown command '" << name << "'\n";
    return usage(std::cerr, 2);
}
