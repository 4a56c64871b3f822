/*
 * Reads the player's command line in two passes. The first pass splits an argument that holds a
 * whole command line after its leading known switch. The second pass matches each argument as a
 * switch word (lead removed, upper-cased) and fills a PlayerCommand. View, Folder and a plain path
 * take every following argument up to a trace switch as one path. Any failure returns an Invalid
 * command with its message at once, and Help also returns at once.
 */
#include "player/PlayerCommandLine.h"

#include "player/res/Strings.h"

#include "platform/text/Text.h"

#include <charconv>

namespace orvane {
namespace {

bool isSwitchLead(char c) {
    return c == '/' || c == '-';
}

// The switch word of an argument in upper case ("/view" and "-VIEW" give "VIEW"), or empty
// when the argument is no switch. A lone "--" lead is allowed for the long options.
std::string switchWord(std::string_view arg) {
    // A switch needs a lead and at least one more character. A '-' followed by another '-' drops
    // both, so "--trace" and "/trace" both give "TRACE"; a '/' lead drops only itself.
    if (arg.size() < 2 || !isSwitchLead(arg[0])) return {};
    std::string_view word = arg.substr(1);
    if (arg[0] == '-' && word.starts_with('-')) word.remove_prefix(1);
    return platform::toUpperForCompare(word);
}

bool isKnownSwitch(std::string_view word) {
    // "T" alone and "T" followed by a digit are the preview switches; other words starting with T
    // are not known here.
    return word == "VIEW" || word == "FOLDER" || word == "AUTOEXIT" || word == "HELP" ||
           word == "TRACE" || word.starts_with("TRACE=") || word == "T" ||
           (word.size() > 1 && word[0] == 'T' && word[1] >= '0' && word[1] <= '9');
}

// Joins the arguments from..to with one blank between each pair, whatever separated them before.
// Example: {"\"C:\\My", "Pics\""} gives C:\My Pics once the enclosing quotes are removed.
std::string joinedPath(const std::vector<std::string>& args, std::size_t from, std::size_t to) {
    std::string path;
    for (std::size_t i = from; i < to; ++i) {
        if (!path.empty()) path += ' ';
        path += args[i];
    }
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        path = path.substr(1, path.size() - 2);
    else if (!path.empty() && path.front() == '"')
        path.erase(0, 1); // a closing quote lost on the way
    return path;
}

// Accepts only text that from_chars reads completely. An empty piece, trailing characters, or a
// value out of range for long long all give nullopt.
std::optional<long long> readNumber(std::string_view text) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "T0004,10526880" or "T1006,10526880,0" (the word after the switch lead, upper-cased).
bool parseDesignPreview(std::string_view word, PlayerCommand& command) {
    // Skips the leading T and reads comma-separated numbers, each between 0 and 0xFFFFFFFF.
    // Example: "T1006,10526880,0" gives skin 1006, background 10526880 kept to its low 24 bits,
    // and canvas 0.
    std::vector<long long> numbers;
    std::string_view rest = word.substr(1);
    while (true) {
        const std::size_t comma = rest.find(',');
        const auto number = readNumber(rest.substr(0, comma));
        if (!number || *number < 0 || *number > 0xFFFFFFFFLL) return false;
        numbers.push_back(*number);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // Only two or three numbers are accepted, and the skin must not exceed 3999, so the layout
    // digit is at most 3.
    if (numbers.size() < 2 || numbers.size() > 3 || numbers[0] > 3999) return false;
    command.mode = LaunchMode::DesignPreview;
    command.skin = static_cast<int>(numbers[0]);
    command.background = static_cast<quillet::ColorRef>(numbers[1] & 0xFFFFFF);
    if (numbers.size() == 3) command.canvas = static_cast<quillet::ColorRef>(numbers[2] & 0xFFFFFF);
    return true;
}

PlayerCommand invalid(std::string reason) {
    PlayerCommand command;
    command.mode = LaunchMode::Invalid;
    command.error = std::move(reason);
    return command;
}

} // namespace

PlayerCommand parsePlayerCommandLine(const std::vector<std::string>& rawArgs) {
    // A whole command line may arrive as one argument ("/view \"C:\\x.ini\""): split a known
    // switch off the front of an argument at its first blank.
    std::vector<std::string> args;
    // Example: one argument "/view  C:\x.ini" becomes "/view" and "C:\x.ini". The rest starts at
    // the first non-blank character after the blank, and a rest made only of blanks is dropped.
    for (const std::string& arg : rawArgs) {
        const std::size_t blank = arg.find(' ');
        if (blank != std::string::npos && isKnownSwitch(switchWord(arg.substr(0, blank)))) {
            args.push_back(arg.substr(0, blank));
            std::string rest = arg.substr(arg.find_first_not_of(' ', blank) == std::string::npos
                                              ? arg.size()
                                              : arg.find_first_not_of(' ', blank));
            if (!rest.empty()) args.push_back(std::move(rest));
        } else {
            args.push_back(arg);
        }
    }

    PlayerCommand command;
    bool sawMode = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string word = switchWord(args[i]);
        // --trace takes the next argument as its file, so it cannot be the last argument.
        if (word == "TRACE") {
            if (i + 1 >= args.size()) return invalid(std::string(text(kTraceNeedsFile)));
            command.tracePath = args[++i];
        } else if (word.starts_with("TRACE=")) {
            // The path is cut from the original argument rather than from the upper-cased word, so
            // its case is kept.
            command.tracePath = args[i].substr(args[i].find('=') + 1);
        } else if (word == "HELP" || args[i] == "-h" || args[i] == "-?" || args[i] == "/?") {
            command.mode = LaunchMode::Help;
            return command;
        } else if (word == "AUTOEXIT") {
            command.autoExit = true;
        } else if (word == "VIEW" || word == "FOLDER") {
            // Everything up to a trailing "--trace" belongs to the path.
            std::size_t end = args.size();
            // The path stops at the first later trace switch so that switch is still parsed;
            // everything before it, other switches included, becomes part of the path.
            for (std::size_t j = i + 1; j < args.size(); ++j) {
                const std::string later = switchWord(args[j]);
                if (later == "TRACE" || later.starts_with("TRACE=")) {
                    end = j;
                    break;
                }
            }
            command.path = joinedPath(args, i + 1, end);
            if (command.path.empty())
                return invalid(
                    std::string(text(word == "VIEW" ? kViewNeedsShow : kFolderNeedsFolder)));
            command.mode = word == "VIEW" ? LaunchMode::View : LaunchMode::Folder;
            sawMode = true;
            // The loop's ++i then lands on the trace switch, or the loop ends.
            i = end - 1;
        } else if (word == "T") {
            command.mode = LaunchMode::SkinPreview;
            sawMode = true;
        } else if (!word.empty() && word[0] == 'T' && word.size() > 1 && word[1] >= '0' &&
                   word[1] <= '9') {
            // Sets mode, skin and colours only when the whole word parses; otherwise the command
            // is refused.
            if (!parseDesignPreview(word, command))
                return invalid(std::string(text(kDesignPreviewForm)));
            sawMode = true;
        } else if (!sawMode &&
                   (args[i].empty() || !isSwitchLead(args[i][0]) || args[i][0] == '/')) {
            // A plain path: a show file to view (what a file manager passes). A leading "/" that
            // is no known switch is an absolute path here.
            std::size_t end = args.size();
            for (std::size_t j = i + 1; j < args.size(); ++j) {
                const std::string later = switchWord(args[j]);
                if (later == "TRACE" || later.starts_with("TRACE=")) {
                    end = j;
                    break;
                }
            }
            command.path = joinedPath(args, i, end);
            command.mode = LaunchMode::View;
            sawMode = true;
            i = end - 1;
        } else {
            return invalid(textWith(kUnknownOption, {args[i]}));
        }
    }
    // AUTOEXIT needs a mode switch or a path beside it; given alone, it is refused.
    if (!sawMode && command.autoExit) return invalid(std::string(text(kAutoExitNeedsFolder)));
    return command;
}

std::string_view playerUsage() {
    return text(kUsage);
}

} // namespace orvane
