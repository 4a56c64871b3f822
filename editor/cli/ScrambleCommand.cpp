// quillet-cli scramble|descramble DIR --key KEY [--password PW]: the image scrambler on a folder.
// A secret given as "-" is read from standard input (key first, then password, one line each),
// which keeps it out of the process list. Secrets are never printed.
#include "editor/cli/Commands.h"
#include "editor/cli/ProgressLine.h"

#include "editor/res/Strings.h"
#include "editor/scrambler/CScrambler.h"
#include "editor/scrambler/ScramblerDialogs.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace quillet::cli {
namespace {

// With both secrets given as "-", the key line is read first, because runFolder calls this for the
// key before the password.
std::string secretFrom(std::string value) {
    if (value != "-") return value;
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// direction 0 scrambles and any other value descrambles; name only fills in the usage text.
int runFolder(CliArgs& args, int direction) {
    const char* name = direction == 0 ? "scramble" : "descramble";
    const std::optional<std::string> keyOption = args.takeOption("--key");
    const std::optional<std::string> passwordOption = args.takeOption("--password");
    const auto folders = args.positionals();
    // --key is required and --password is optional.
    if (folders.size() != 1 || !keyOption || !args.unknownOptions().empty()) {
        std::cerr << textWith(kCliUsageScramble, name) << '\n';
        return 2;
    }
    const std::string key = secretFrom(*keyOption);
    // secretsRefusal gets both the password and whether --password was given at all. An empty line
    // read for "-" and a missing option both leave the text empty.
    const std::string password = passwordOption ? secretFrom(*passwordOption) : std::string();

    if (auto refusal = secretsRefusal(direction, key, passwordOption.has_value(), password)) {
        std::cerr << "quillet-cli: " << *refusal << '\n';
        return 2;
    }
    std::error_code ec;
    // With the error_code form, a failing status check counts as a missing folder instead of
    // throwing.
    if (!std::filesystem::is_directory(folders[0], ec)) {
        std::cerr << "quillet-cli: " << textWith(kCliFolderMissing, folders[0]) << '\n';
        return 1;
    }

    CScrambler scrambler;
    ProgressLine progress(
        std::string(text(direction == 0 ? kProgressScrambling : kProgressDescrambling)));
    // Scrambling always exits with 0 after printing its count. Only descrambling checks the run's
    // outcome, exiting with 1 on failure.
    if (direction == 0) {
        const FolderRunResult run =
            scrambler.scrambleFolder(folders[0], password, key, progress.control());
        progress.finish();
        std::cout << textWith(kFilesScrambled, std::to_string(run.count)) << '\n';
        return 0;
    }
    const FolderRunResult run =
        scrambler.descrambleFolder(folders[0], password, key, progress.control());
    progress.finish();
    if (const platform::Result outcome = run.outcome(); outcome.failed()) {
        std::cerr << outcome.message() << '\n';
        return 1;
    }
    std::cout << textWith(kFilesDescrambled, std::to_string(run.count)) << '\n';
    return 0;
}

} // namespace

int scrambleCommand(CliArgs& args) {
    return runFolder(args, 0);
}
int descrambleCommand(CliArgs& args) {
    return runFolder(args, 1);
}

} // namespace quillet::cli
