// "Create Folder...": a new folder inside the selected one. The name is one folder name: it
// cannot reach outside the selected folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// "Create Folder..." is offered for a selected path longer than two characters.
inline bool createFolderEnabled(std::string_view selectedPath) {
    return selectedPath.size() > 2;
}

// The new folder's path, or nullopt with the message in error (an empty name, a name with a
// separator, "." or "..", or a folder the system cannot create). An existing folder of that
// name is simply selected.
std::optional<std::string> createFolderIn(std::string_view parent, std::string_view name,
                                          std::string* error);

} // namespace tessel
