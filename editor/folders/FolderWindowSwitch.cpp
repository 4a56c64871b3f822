/*
 * Writes and reads the "[n]folder" entry text and the "-F" switch that carries it to a new
 * process. folderWindowEntry and folderWindowArguments write the form that parseFolderWindowEntry
 * reads back, and findFolderWindowSwitch runs that parser over the command line, adding the checks
 * on number and folder.
 */
#include "editor/folders/FolderWindowSwitch.h"

#include <climits>

namespace quillet {
namespace {

// atoi's reading without its undefined behaviour: a number beyond an int reads as 0.
int leadingNumber(std::string_view text) {
    // Skips the C locale's white space: the blank and the characters from tab to carriage return.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stops once the magnitude passes INT_MAX + 1, the largest one a negative int can hold, so
        // no run of digits can overflow the long long; "-2147483648" reads as INT_MIN,
        // "2147483648" as 0.
        if (value > static_cast<long long>(INT_MAX) + 1) return 0;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return 0;
    return static_cast<int>(value);
}

} // namespace

std::optional<FolderWindowRequest> parseFolderWindowEntry(std::string_view entry) {
    const auto open = entry.find('[');
    const auto close = entry.find(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close == 0 ||
        close < open)
        return std::nullopt;
    FolderWindowRequest request;
    // For "[12]/pics" the number text is "12" and the folder "/pics"; "[]x" gives number 0 and
    // folder "x".
    request.number = leadingNumber(entry.substr(open + 1, close - open - 1));
    request.folder = std::string(entry.substr(close + 1));
    return request;
}

std::string folderWindowEntry(int number, std::string_view folder) {
    return "[" + std::to_string(number) + "]" + std::string(folder);
}

std::vector<std::string> folderWindowArguments(int number, std::string_view folder) {
    return {"-F", folderWindowEntry(number, folder)};
}

std::optional<FolderWindowRequest> findFolderWindowSwitch(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The first argument that begins with "-F" decides: if its entry is bad, the result is
        // nullopt and later arguments are not tried.
        if (arg.size() < 2 || arg[0] != '-' || arg[1] != 'F') continue;
        std::string_view entry = std::string_view(arg).substr(2);
        // "-F" on its own takes the next argument; when it is last, the empty entry fails to
        // parse.
        if (entry.empty() && i + 1 < args.size()) entry = args[i + 1];
        auto request = parseFolderWindowEntry(entry);
        if (!request || request->number <= 0 || request->folder.empty()) return std::nullopt;
        return request;
    }
    return std::nullopt;
}

} // namespace quillet
