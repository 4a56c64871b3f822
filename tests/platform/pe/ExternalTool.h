// Runs a tool that someone else wrote (wrestool, python3 with pefile, the mingw-w64 compiler)
// as a child process without a shell, for tests that let outside tools judge our files.
#pragma once

#include "tests/TestPaths.h"
#include "tests/support/RunProgram.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace testing_support {

struct ToolResult {
    int exitCode = -1;
    std::string output; // standard output, then standard error
};

// The tool's full path when it is installed (searched in /usr/bin, then /bin).
inline std::string findTool(const std::string& name) {
    for (const char* folder : {"/usr/bin/", "/bin/"}) {
        const std::string path = std::string(folder) + name;
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

// Runs the tool without a shell; the sanitizer runtime of the test must not leak into it.
inline ToolResult runTool(const std::string& path, const std::vector<std::string>& args,
                          const std::filesystem::path& workingFolder = {}) {
    const ProgramResult run =
        runExecutable(path, args, RunOptions{{{"LD_PRELOAD", ""}}, workingFolder});
    return ToolResult{run.exitCode, run.out + run.err};
}

inline std::string peCheckScript() {
    return std::string(QUILLET_TEST_DATA_DIR) + "/../platform/pe/check_resources.py";
}

} // namespace testing_support
