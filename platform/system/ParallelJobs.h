// A few threads that run jobs handed to them one by one, for work that keeps a core busy per
// stream (copying files runs in the kernel's memory copy): the caller decides in order what to
// do and hands each piece over; `add` waits while every thread is busy and as many jobs wait,
// which bounds what is decided ahead; `drain` waits until everything added so far has run.
// Jobs must not throw. The destructor runs what is left and joins the threads.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class ParallelJobs {
public:
    explicit ParallelJobs(unsigned threads);
    ~ParallelJobs();
    ParallelJobs(const ParallelJobs&) = delete;
    ParallelJobs& operator=(const ParallelJobs&) = delete;

    void add(std::function<void()> job);
    void drain();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> waiting_;
    unsigned running_ = 0;
    bool closing_ = false;
    std::vector<std::thread> threads_; // last: started when everything above exists
};

} // namespace platform
