// Runs a tool that someone else wrote (wrestool, python3 with pefile, the mingw-w64 compiler)
// as a child process without a shell, for tests that let outside tools judge our files.
#pragma once

#include "tests/TestPaths.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

struct ToolResult {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// The tool's full path when it is installed (searched in /usr/bin, then /bin).
inline std::string findTool(const std::string& name) {
    for (const char* folder : {"/usr/bin/", "/bin/"}) {
        const std::string path = std::string(folder) + name;
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

inline ToolResult runTool(const std::string& path, const std::vector<std::string>& args,
                          const std::filesystem::path& workingFolder = {}) {
    ToolResult result;
    char outName[] = "/tmp/tessel-tool-XXXXXX";
    const int outFd = ::mkstemp(outName);
    ::unlink(outName);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(outFd, 1);
        ::dup2(outFd, 2);
        const int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(devNull, 0);
        if (!workingFolder.empty() && ::chdir(workingFolder.c_str()) != 0) std::_Exit(126);
        // The sanitizer runtime of the test must not leak into the tools.
        ::unsetenv("LD_PRELOAD");
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        std::_Exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ::lseek(outFd, 0, SEEK_SET);
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(outFd, buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<std::size_t>(got));
    ::close(outFd);
    return result;
}

inline std::string peCheckScript() {
    return std::string(QUILLET_TEST_DATA_DIR) + "/../platform/pe/check_resources.py";
}

} // namespace testing_support
