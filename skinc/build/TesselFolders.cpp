/*
 * Derives Tessel's folders from the running executable's location.
 */
#include "skinc/build/TesselFolders.h"

#include <system_error>

namespace tessel {

std::filesystem::path executableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If /proc/self/exe cannot be read, the working folder is used instead.
    return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

std::filesystem::path tesselShareFolder() {
    return (executableFolder() / ".." / "share" / "tessel").lexically_normal();
}

} // namespace tessel
