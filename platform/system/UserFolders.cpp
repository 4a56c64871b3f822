/*
 * Finds the user's home and the XDG base folders. Each XDG folder comes from its variable when
 * that variable holds an absolute path, and otherwise from a fixed name below homeFolder.
 * homeFolder takes HOME before the password database.
 */
#include "platform/system/UserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::optional<std::filesystem::path> absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // Unset, empty and relative values all give none, since the first byte must be '/'.
    if (!value || value[0] != '/') return std::nullopt;
    return std::filesystem::path(value);
}

std::filesystem::path homeOfPasswordEntry() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when it names no limit, and 16384 bytes serve instead. A buffer too small
    // makes getpwuid_r fail, which ends in "/".
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // The reentrant form: getpwuid's static buffer is not safe beside other threads.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] != '\0')
        return found->pw_dir;
    return "/";
}

std::filesystem::path xdgFolder(const char* name, const char* belowHome) {
    if (auto folder = absoluteFromEnvironment(name)) return *folder;
    return homeFolder() / belowHome;
}

} // namespace

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    return homeOfPasswordEntry();
}

std::filesystem::path configHome() {
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path dataHome() {
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path cacheHome() {
    return xdgFolder("XDG_CACHE_HOME", ".cache");
}

std::optional<std::filesystem::path> runtimeFolder() {
    return absoluteFromEnvironment("XDG_RUNTIME_DIR");
}

} // namespace platform
