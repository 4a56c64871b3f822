// What the benchmarks that measure under load share: another load of the same size as the
// program's, one busy process per core at the program's own priority, from construction until
// destruction (each child forks straight into exec, which is safe beside the program's threads),
// and the percentile of a series of measurements.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <thread>
#include <vector>

namespace bench {

class CompetingLoad {
public:
    CompetingLoad() {
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) {
            const pid_t child = fork();
            if (child == 0) {
                execl("/bin/sh", "sh", "-c", "while :; do :; done", static_cast<char*>(nullptr));
                _exit(127);
            }
            if (child > 0) busy_.push_back(child);
        }
    }
    ~CompetingLoad() {
        for (const pid_t busy : busy_) {
            kill(busy, SIGKILL);
            waitpid(busy, nullptr, 0);
        }
    }
    CompetingLoad(const CompetingLoad&) = delete;
    CompetingLoad& operator=(const CompetingLoad&) = delete;

    std::size_t processes() const { return busy_.size(); }

private:
    std::vector<pid_t> busy_;
};

// The value below which `share` (0..1) of the values lie (nearest rank); 0 for none.
template <class T> T percentile(std::vector<T> values, double share) {
    if (values.empty()) return T{};
    const auto rank =
        static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    const auto at =
        values.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(rank, 1) - 1);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

} // namespace bench
