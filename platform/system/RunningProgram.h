// The executable of the running process, for the programs that find their data beside it.
#pragma once

#include <string>

namespace platform {

// The path of this process's executable; empty when it cannot be found.
std::string runningProgramPath();

} // namespace platform
