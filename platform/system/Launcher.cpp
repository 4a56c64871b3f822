#include "platform/system/Launcher.h"

#include "platform/system/DesktopEntries.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// Closes both ends of a pipe when it goes.
class Pipe {
public:
    Pipe() {
        if (::pipe2(ends_, O_CLOEXEC) != 0) ends_[0] = ends_[1] = -1;
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    bool valid() const { return ends_[0] >= 0; }
    int readEnd() const { return ends_[0]; }
    int writeEnd() const { return ends_[1]; }
    void closeRead() { closeEnd(0); }
    void closeWrite() { closeEnd(1); }

private:
    void closeEnd(int which) {
        if (ends_[which] >= 0) ::close(ends_[which]);
        ends_[which] = -1;
    }
    int ends_[2];
};

// In the forked child only async-signal-safe calls are allowed: report errno through the pipe
// and leave.
[[noreturn]] void failInChild(int reportFd) {
    const int failure = errno;
    [[maybe_unused]] const auto written = ::write(reportFd, &failure, sizeof failure);
    ::_exit(127);
}

} // namespace

std::string findProgramOnPath(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos) return {};
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (folder.empty()) continue;
        const std::string candidate = folder + "/" + std::string(name);
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

bool isWindowsProgramFile(const std::string& path) {
    // The DOS header starts "MZ" and holds at 0x3C the offset of the "PE\0\0" signature.
    constexpr std::size_t kSignatureOffsetAt = 0x3C;
    constexpr std::uint32_t kMostHeaderBytes = 64 * 1024;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    unsigned char head[kSignatureOffsetAt + 4] = {};
    bool windows = false;
    if (::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) && head[0] == 'M' &&
        head[1] == 'Z') {
        const std::uint32_t at = head[kSignatureOffsetAt] | (head[kSignatureOffsetAt + 1] << 8) |
                                 (head[kSignatureOffsetAt + 2] << 16) |
                                 (static_cast<std::uint32_t>(head[kSignatureOffsetAt + 3]) << 24);
        char signature[4] = {};
        windows = at < kMostHeaderBytes &&
                  ::pread(fd, signature, sizeof signature, static_cast<off_t>(at)) == 4 &&
                  std::memcmp(signature, "PE\0\0", 4) == 0;
    }
    ::close(fd);
    return windows;
}

std::vector<std::string> launchCommandFor(const std::string& program,
                                          const std::vector<std::string>& arguments) {
    // An installed application chosen as the program: its own command line with the files.
    if (program.ends_with(".desktop"))
        if (const std::optional<DesktopApplication> app = readDesktopEntry(program))
            return desktopExecCommand(app->exec, arguments);
    std::vector<std::string> command;
    if (isWindowsProgramFile(program)) {
        const std::string wine = findProgramOnPath("wine");
        if (!wine.empty()) command.push_back(wine);
    }
    command.push_back(program);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

bool startDetached(const std::vector<std::string>& command, const std::string& workingFolder,
                   std::string* error) {
    if (command.empty() || command.front().empty()) {
        if (error) *error = "no program to start";
        return false;
    }
    // Everything the child needs is prepared here: after fork only plain system calls follow.
    std::string program = command.front();
    if (program.find('/') == std::string::npos) {
        program = findProgramOnPath(program);
        if (program.empty()) {
            if (error) *error = command.front() + ": not found";
            return false;
        }
    }
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    const char* folder = workingFolder.empty() ? nullptr : workingFolder.c_str();

    // The grandchild reports a failed chdir or exec through the pipe; a successful exec closes
    // it (close-on-exec), so the parent reads end-of-file.
    Pipe report;
    if (!report.valid()) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild < 0) failInChild(report.writeEnd());
        if (grandchild > 0) ::_exit(0); // the started program must not be our child
        if (folder && ::chdir(folder) != 0) failInChild(report.writeEnd());
        ::execv(program.c_str(), argv.data());
        failInChild(report.writeEnd());
    }
    report.closeWrite();
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int failure = 0;
    ssize_t got = 0;
    do {
        got = ::read(report.readEnd(), &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof failure)) {
        if (error) *error = command.front() + ": " + std::strerror(failure);
        return false;
    }
    return true;
}

int reapEndedChildren() {
    int reaped = 0;
    for (;;) {
        const pid_t pid = ::waitpid(-1, nullptr, WNOHANG);
        if (pid > 0) {
            ++reaped;
            continue;
        }
        if (pid < 0 && errno == EINTR) continue;
        return reaped; // none ended (0), or no children at all (ECHILD)
    }
}

std::string documentArgument(std::string_view target) {
    if (!target.empty() && target.front() == '-') return "./" + std::string(target);
    return std::string(target);
}

bool DesktopLauncher::startProgram(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const std::string& workingFolder, std::string* error) {
    // The program is a file: a bare name means the file in the working folder, never a program
    // found on $PATH.
    const std::string path = program.find('/') == std::string::npos ? "./" + program : program;
    return startDetached(launchCommandFor(path, arguments), workingFolder, error);
}

bool DesktopLauncher::openDocument(const std::string& target, std::string* error) {
    return startDetached({"xdg-open", documentArgument(target)}, {}, error);
}

} // namespace platform
