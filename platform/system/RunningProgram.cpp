/*
 * Reads the /proc/self/exe link for the executable's path; an error yields empty text.
 */
#include "platform/system/RunningProgram.h"

#include <filesystem>

namespace platform {

std::string runningProgramPath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

} // namespace platform
