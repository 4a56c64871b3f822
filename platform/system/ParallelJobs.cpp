/*
 * Runs jobs on a fixed set of threads that share one queue under a mutex. add blocks while the
 * queue already holds as many jobs as there are threads, and each thread pops a job and runs it
 * unlocked. Every change notifies the one condition variable that add, drain and the threads all
 * wait on.
 */
#include "platform/system/ParallelJobs.h"

#include <algorithm>

namespace platform {

ParallelJobs::ParallelJobs(unsigned threads) {
    // Zero threads become one, so add always has a thread to empty the queue.
    threads = std::max(threads, 1u);
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i)
        threads_.emplace_back([this] { run(); });
}

ParallelJobs::~ParallelJobs() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void ParallelJobs::add(std::function<void()> job) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return waiting_.size() < threads_.size(); });
    waiting_.push_back(std::move(job));
    changed_.notify_all();
}

void ParallelJobs::drain() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return waiting_.empty() && running_ == 0; });
}

void ParallelJobs::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return closing_ || !waiting_.empty(); });
        // When closing, threads keep taking jobs until the queue is empty, so the destructor runs
        // everything already added.
        if (waiting_.empty()) return; // closing, and nothing is left to run
        std::function<void()> job = std::move(waiting_.front());
        waiting_.pop_front();
        ++running_;
        lock.unlock();
        job();
        lock.lock();
        --running_;
        changed_.notify_all();
    }
}

} // namespace platform
