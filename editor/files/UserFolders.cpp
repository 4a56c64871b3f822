/*
 * String forms of the platform's home folder and of its data folder with a quillet subfolder.
 */
#include "editor/files/UserFolders.h"

#include "platform/system/UserFolders.h"

namespace quillet {

std::string homeFolder() {
    return platform::homeFolder().string();
}

std::string userDataFolder() {
    return (platform::dataHome() / "quillet").string();
}

} // namespace quillet
