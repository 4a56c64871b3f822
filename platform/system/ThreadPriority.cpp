#include "platform/system/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

int thisThreadNiceness() {
    // getpriority may return -1 as a value: errno tells a failure apart.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    return errno == 0 ? nice : 0;
}

void lowerThisThreadPriority(int steps) {
    const int target = std::min(19, thisThreadNiceness() + std::max(0, steps));
    // PRIO_PROCESS with a thread id addresses that thread alone on Linux.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), target);
}

void lowerThisThreadBelow(int reference, int steps) {
    const int target = std::min(19, reference + std::max(0, steps));
    if (thisThreadNiceness() >= target) return;
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), target);
}

} // namespace platform
