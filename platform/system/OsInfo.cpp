/*
 * Builds the system text from the os-release PRETTY_NAME and the uname kernel release, and uses
 * "Linux" when no usable name is found.
 */
#include "platform/system/OsInfo.h"

#include "platform/file/AtomicFile.h"

#include <sys/utsname.h>

namespace platform {

std::string operatingSystemText(std::string_view osRelease, std::string_view kernelRelease) {
    std::string name = "Linux";
    std::size_t pos = 0;
    while (pos < osRelease.size()) {
        std::size_t end = osRelease.find('\n', pos);
        if (end == std::string_view::npos) end = osRelease.size();
        std::string_view line = osRelease.substr(pos, end - pos);
        pos = end + 1;
        constexpr std::string_view kKey = "PRETTY_NAME=";
        if (line.substr(0, kKey.size()) != kKey) continue;
        line.remove_prefix(kKey.size());
        // Quotes are removed only when they match at both ends: PRETTY_NAME='My OS' gives My OS,
        // while a lone quote stays.
        if (line.size() >= 2 && (line.front() == '"' || line.front() == '\'') &&
            line.back() == line.front())
            line = line.substr(1, line.size() - 2);
        // Only the first PRETTY_NAME line counts; an empty value keeps "Linux".
        if (!line.empty()) name = std::string(line);
        break;
    }
    return name + " - " + std::string(kernelRelease);
}

std::string operatingSystemText() {
    struct utsname info {};
    // When uname fails the text is still built, with "unknown" as the kernel.
    const std::string kernel = ::uname(&info) == 0 ? info.release : "unknown";
    auto osRelease = readWholeFile("/etc/os-release");
    if (!osRelease) osRelease = readWholeFile("/usr/lib/os-release");
    return operatingSystemText(osRelease ? *osRelease : std::string(), kernel);
}

} // namespace platform
