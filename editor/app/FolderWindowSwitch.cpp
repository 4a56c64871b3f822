/*
 * Reads and writes the "[n]folder" entry that makes a process a folder window. folderWindowEntry
 * builds the text that parseFolderWindowEntry and findFolderWindowSwitch take apart, so "[3]/pics"
 * gives number 3 and folder "/pics".
 */
#include "editor/app/FolderWindowSwitch.h"

#include <cstdlib>

namespace quillet {

std::optional<FolderWindowRequest> parseFolderWindowEntry(std::string_view entry) {
    const auto open = entry.find('[');
    const auto close = entry.find(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close == 0 ||
        close < open)
        return std::nullopt;
    const std::string digits(entry.substr(open + 1, close - open - 1));
    FolderWindowRequest request;
    // atoi gives 0 for empty or non-numeric digits, which findFolderWindowSwitch then rejects.
    request.number = std::atoi(digits.c_str());
    request.folder = std::string(entry.substr(close + 1));
    return request;
}

std::string folderWindowEntry(int number, std::string_view folder) {
    return "[" + std::to_string(number) + "]" + std::string(folder);
}

std::optional<FolderWindowRequest> findFolderWindowSwitch(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only an exact "-F" counts, with the entry joined to it or given as the next argument.
        // The first such switch decides, even when its entry is malformed.
        if (arg.size() < 2 || arg[0] != '-' || arg[1] != 'F') continue;
        std::string_view entry = std::string_view(arg).substr(2);
        if (entry.empty() && i + 1 < args.size()) entry = args[i + 1];
        auto request = parseFolderWindowEntry(entry);
        if (!request || request->number <= 0 || request->folder.empty()) return std::nullopt;
        return request;
    }
    return std::nullopt;
}

} // namespace quillet
