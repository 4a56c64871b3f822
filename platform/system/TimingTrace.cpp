/*
 * Writes timing marks, counted from the process's kernel start time, into a file that is only
 * opened on request. A trace without an open file ignores every mark, and one shared instance
 * serves the whole program.
 */
#include "platform/system/TimingTrace.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace platform {

double secondsSinceProcessStart() {
    // Field 22 of /proc/self/stat: the start in clock ticks after boot; the command name
    // (field 2) may hold blanks and parentheses, so the count starts after its last ')'.
    std::ifstream stat("/proc/self/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), {});
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 > text.size()) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // close + 2 steps over the ')' and the blank after it to reach field 3. Fields 3 to 21 are
    // then skipped, so the next number read is field 22.
    for (int i = 3; i < 22; ++i)
        fields >> field;
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return 0;
    const long ticks = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return 0;
    // Both times count from boot. For example, a start at 1234 ticks at 100 ticks a second is
    // 12.34 s, so a boot clock at 15.00 s gives 2.66 s.
    const double seconds = static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 -
                           static_cast<double>(startTicks) / static_cast<double>(ticks);
    return seconds > 0 ? seconds : 0;
}

TimingTrace::TimingTrace(const std::string& path) {
    if (path.empty()) return;
    // Appended to, never truncated; not handed to the programs this one starts.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    file_ = ::fdopen(fd, "a");
    // When fdopen fails the descriptor is closed here, and file_ stays null, so the trace is off.
    if (!file_) ::close(fd);
}

TimingTrace::~TimingTrace() {
    if (file_) std::fclose(file_);
}

TimingTrace TimingTrace::fromVariable(const char* name) {
    const char* path = std::getenv(name);
    return TimingTrace(path ? std::string(path) : std::string());
}

TimingTrace& TimingTrace::program() {
    // A function-local static: it reads the variable once, on first use, and is closed at program
    // exit.
    static TimingTrace trace(fromVariable("QUILLET_TRACE"));
    return trace;
}

void TimingTrace::mark(std::string_view name) {
    if (!file_) return;
    mark(name, secondsSinceProcessStart());
}

void TimingTrace::mark(std::string_view name, double seconds) {
    std::lock_guard lock(mutex_);
    if (!file_) return;
    std::fprintf(file_, "%.*s %.3f\n", static_cast<int>(name.size()), name.data(), seconds);
    // Each line is flushed at once, so a reader outside sees the mark while the program still
    // runs.
    std::fflush(file_);
}

} // namespace platform
