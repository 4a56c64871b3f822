#include "editor/files/UserFolders.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quillet {

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

std::string userDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const fs::path base =
        data && *data == '/' ? fs::path(data) : fs::path(homeFolder()) / ".local" / "share";
    return (base / "quillet").string();
}

} // namespace quillet
