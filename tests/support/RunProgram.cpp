/*
 * Starts the project's programs as child processes for tests and collects what they print.
 * runExecutable forks, points the child's standard output and error at two unlinked temporary
 * files and its input at /dev/null, applies the environment changes and working folder, then runs
 * the program. The parent waits for it and reads both files back. runProgram only builds the path
 * below QUILLET_BIN_DIR, while runProgramOnTerminal uses forkpty so the program writes to a
 * terminal, which is then read until it closes.
 */
#include "tests/support/RunProgram.h"

#include "tests/TestPaths.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

// Reads until end of file or a read error; on an error, whatever was read so far is returned.
std::string slurp(int fd) {
    std::string out;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(got));
    return out;
}

} // namespace

ProgramResult runExecutable(const std::string& path, const std::vector<std::string>& args,
                            const RunOptions& options) {
    ProgramResult result;
    // mkstemp fills in the X's. Unlinking the names at once leaves each file reachable only
    // through its descriptor, which the child inherits across fork.
    char outName[] = "/tmp/quillet-out-XXXXXX";
    char errName[] = "/tmp/quillet-err-XXXXXX";
    const int outFd = ::mkstemp(outName);
    const int errFd = ::mkstemp(errName);
    ::unlink(outName);
    ::unlink(errName);

    const pid_t pid = ::fork();
    // Only the child, where fork returned 0, runs this block.
    if (pid == 0) {
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        const int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(devNull, 0);
        for (const auto& [name, value] : options.environment) {
            if (value.empty())
                ::unsetenv(name.c_str());
            else
                ::setenv(name.c_str(), value.c_str(), 1);
        }
        // The parent sees 126 when the folder cannot be entered and 127 when execv fails.
        if (!options.workingFolder.empty() && ::chdir(options.workingFolder.c_str()) != 0)
            std::_Exit(126);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        std::_Exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A signal is reported shell-style as 128 plus its number, so a SIGKILL (9) gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ::lseek(outFd, 0, SEEK_SET);
    ::lseek(errFd, 0, SEEK_SET);
    // The seeks above are needed because the child's dup2'd descriptors share the file offset,
    // which its writes left at the end.
    result.out = slurp(outFd);
    result.err = slurp(errFd);
    ::close(outFd);
    ::close(errFd);
    return result;
}

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& environment) {
    return runExecutable(std::string(QUILLET_BIN_DIR) + "/" + program, args,
                         RunOptions{environment, {}});
}

std::string runProgramOnTerminal(const std::string& name, const std::vector<std::string>& args) {
    const std::string program = std::string(QUILLET_BIN_DIR) + "/" + name;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int master = -1;
    // The child gets the terminal's other side as its standard streams; master is the parent's
    // end.
    const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // The terminal is read until the child closes it before waiting, since the child can block on
    // a full terminal buffer.
    std::string seen;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0) break; // EIO once the child has closed the terminal
        seen.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(master);
    // Only reaps the child; its exit status is not used.
    int status = 0;
    ::waitpid(child, &status, 0);
    return seen;
}

} // namespace testing_support
