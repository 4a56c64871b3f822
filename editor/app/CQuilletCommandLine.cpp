/*
 * Turns the editor's arguments into an option, a path and a shell command. parse strips the "-"
 * from each switch and passes every argument to parseParam in order, so a switch and the plain
 * path after it combine. For example, "-N" followed by "/a/b.show" first sets option "N" with an
 * empty path, then the plain parameter fills both optionPath and fileName.
 */
#include "editor/app/CQuilletCommandLine.h"

#include "platform/text/Text.h"

#include <cctype>

namespace quillet {

void CQuilletCommandLine::parse(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        // A lone "-" is shorter than two characters, so it counts as a plain parameter.
        const bool isSwitch = arg.size() > 1 && arg.front() == '-';
        parseParam(isSwitch ? std::string_view(arg).substr(1) : std::string_view(arg), isSwitch);
    }
}

void CQuilletCommandLine::parseParam(std::string_view param, bool isSwitch) {
    if (isSwitch) {
        // The switch letter is compared in upper case, so "-o" and "-O" both give option "O".
        const char letter =
            param.empty() ? '\0'
                          : static_cast<char>(std::toupper(static_cast<unsigned char>(param[0])));
        const std::string rest(param.empty() ? std::string_view() : param.substr(1));
        if (letter == 'C') {
            option_ = "C";
            optionPath_ = rest;
            shellCommand_ = ShellCommand::FileNothing;
        } else if (letter == 'N') {
            option_ = "N";
            optionPath_ = rest;
            shellCommand_ = ShellCommand::FileOpen;
            fileName_ = rest;
        } else if (letter == 'O') {
            option_ = "O";
            shellCommand_ = ShellCommand::FileOpen;
            fileName_ = rest;
        } else {
            std::string lower(param);
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // Started by another program rather than by the user: no start-up logo, no tip.
            if (lower == "embedding" || lower == "automation") showSplash_ = false;
            option_ = lower;
        }
        return;
    }

    plainParameter_ = param;
    // A path with no switch before it opens a show. After any switch other than C, N or O, the
    // path is kept only as the plain parameter.
    if (option_.empty() && !param.empty()) {
        option_ = "O";
        shellCommand_ = ShellCommand::FileOpen;
    }
    if (option_ == "O" || option_ == "o") {
        fileName_ = param;
    } else if (option_ == "C") {
        optionPath_ = param;
    } else if (option_ == "N") {
        optionPath_ = param;
        fileName_ = param;
    }
}

} // namespace quillet
