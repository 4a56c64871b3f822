#include "skinc/build/PlayerStarter.h"

#include "platform/text/Paths.h"
#include "platform/text/Text.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tessel {
namespace {

std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (folder.empty()) continue;
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

} // namespace

std::vector<std::string> commandFor(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> command;
    if (platform::equalsNoCase(platform::extensionPart(program), ".exe")) {
        const std::string wine = findOnPath("wine");
        if (!wine.empty()) command.push_back(wine);
    }
    command.push_back(program);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

bool DetachedPlayerStarter::start(const std::string& program, const std::vector<std::string>& arguments,
                                  const std::string& workingFolder, std::string* error) {
    const std::vector<std::string> command = commandFor(program, arguments);
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);

    // The grandchild reports a failed chdir or exec through this pipe; a successful exec closes it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        if (error) *error = std::strerror(errno);
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        if (::fork() != 0) ::_exit(0); // the player must not be our child
        int failure = 0;
        if (::chdir(workingFolder.c_str()) != 0 || (::execv(argv[0], argv.data()), true)) failure = errno;
        [[maybe_unused]] const auto written = ::write(report[1], &failure, sizeof failure);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    int failure = 0;
    const ssize_t got = ::read(report[0], &failure, sizeof failure);
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof failure)) {
        if (error) *error = program + ": " + std::strerror(failure);
        return false;
    }
    return true;
}

} // namespace tessel
