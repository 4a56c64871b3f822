// A timing trace a program writes only when asked: each mark is one line "name seconds", the
// seconds counted from the start of the process, appended to the file that the environment
// variable names (QUILLET_TRACE=FILE for the editor). Without the variable nothing is opened
// or written. For measuring start-up and the first paints of the real program from outside.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

// Seconds since this process was started by the kernel (at the resolution of a clock tick,
// usually 10 ms); 0 when the kernel does not say.
double secondsSinceProcessStart();

class TimingTrace {
public:
    // A trace into the file (appended to, made when missing); an empty path is a trace that is
    // off. A file that cannot be opened leaves it off too.
    explicit TimingTrace(const std::string& path);
    ~TimingTrace();
    TimingTrace(const TimingTrace&) = delete;
    TimingTrace& operator=(const TimingTrace&) = delete;

    // The trace into the file the environment variable names; off when it is unset or empty.
    static TimingTrace fromVariable(const char* name);
    // The program's trace (QUILLET_TRACE), read once.
    static TimingTrace& program();

    bool on() const { return file_ != nullptr; }
    // Appends "name seconds" with the seconds since the process started (3 decimals).
    void mark(std::string_view name);
    // The same with the seconds given (for a test, or a time taken earlier).
    void mark(std::string_view name, double seconds);

private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
};

} // namespace platform
