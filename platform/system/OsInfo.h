// Facts about the running system that the programs show or record.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The operating-system text in place of the Windows version text: PRETTY_NAME of
// /etc/os-release, " - ", and the kernel release, for example
// "Debian GNU/Linux 12 (bookworm) - 6.1.0-18-amd64".
std::string operatingSystemText();

// The same from given os-release content and kernel release (for tests).
std::string operatingSystemText(std::string_view osRelease, std::string_view kernelRelease);

} // namespace platform
