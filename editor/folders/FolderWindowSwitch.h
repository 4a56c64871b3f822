// "-F [n]folder": the switch with which the editor starts one more copy of itself as a folder
// window, numbered n.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct FolderWindowRequest {
    int number = 0;
    std::string folder;
};

// The entry text "[n]folder": the number between the first "[" and the first "]" (read like
// atoi: blanks, a sign and the digits up to the first other character; 0 when there are none
// or the value does not fit an int), the folder after the first "]". nullopt when "[" is
// missing, "]" is missing or at the start, or "]" comes before "[".
std::optional<FolderWindowRequest> parseFolderWindowEntry(std::string_view entry);
std::string folderWindowEntry(int number, std::string_view folder);
// The arguments that start the program as folder window `number` on the folder.
std::vector<std::string> folderWindowArguments(int number, std::string_view folder);

// The first "-F" of the arguments, with its entry joined ("-F[3]/pics") or as the next
// argument. nullopt unless the number is above 0 and the folder is not empty; whether the
// folder exists is for the caller to check.
std::optional<FolderWindowRequest> findFolderWindowSwitch(const std::vector<std::string>& args);

} // namespace quillet
