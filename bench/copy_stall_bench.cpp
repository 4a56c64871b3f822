// The window's thread while the browser's Copy to runs: N photos copied into another folder
// through the program's own worker path (runWithProgress with its progress dialog over a
// window, transferFiles on the worker), on Qt's offscreen platform unless QT_QPA_PLATFORM says
// otherwise. A precise 1 ms timer on the window's thread notes each of its turns; the gaps
// between them are the event loop's stalls (target: none longer than 50 ms). Each gap also
// notes the processor time the window's thread spent in it: a long gap with little of it was a
// wait for a core (a loaded machine), one with much of it was work on the window's thread.
//
//   build/bench/bin/copy_stall_bench                     1,000 made photos of 1 MiB, 3 rounds
//   QUILLET_BENCH_PHOTOS=/tmp/me/photos ...              the photographs of a folder instead
//                                                         (bench/link-photos.sh makes one)
//   QUILLET_BENCH_COUNT=200 QUILLET_BENCH_ROUNDS=1 ...    a quick run
//   TMPDIR=/some/disk ...                                where the folders are made
#include "editor/files/FileTransfer.h"
#include "editor/gui/common/WorkerProgress.h"
#include "platform/ui/Prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::size_t setting(const char* name, std::size_t fallback) {
    const char* value = std::getenv(name);
    if (!value || !*value) return fallback;
    return static_cast<std::size_t>(std::strtoull(value, nullptr, 10));
}

std::vector<std::string> filesIn(const fs::path& folder, std::size_t most) {
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    if (paths.size() > most) paths.resize(most);
    return paths;
}

void makePhotos(const fs::path& folder, std::size_t count, std::size_t photoBytes) {
    fs::create_directories(folder);
    std::mt19937_64 random(7);
    std::string bytes(photoBytes, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j + 8 <= bytes.size(); j += 8) {
            const std::uint64_t value = random();
            std::memcpy(bytes.data() + j, &value, 8);
        }
        std::ofstream(folder / ("IMG_" + std::to_string(10000 + i) + ".jpg"), std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

// The window thread's time on a processor and waiting for one (ready to run, in the run
// queue), in ms, from the kernel's scheduler figures for the thread.
struct SchedTimes {
    double cpu = 0;
    double waiting = 0;
};

class SchedClock {
public:
    SchedClock() : fd_(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}
    ~SchedClock() {
        if (fd_ >= 0) ::close(fd_);
    }
    SchedClock(const SchedClock&) = delete;
    SchedClock& operator=(const SchedClock&) = delete;

    SchedTimes now() const {
        char text[128] = {};
        unsigned long long onCpu = 0;
        unsigned long long queued = 0;
        if (fd_ >= 0 && ::pread(fd_, text, sizeof text - 1, 0) > 0 &&
            std::sscanf(text, "%llu %llu", &onCpu, &queued) == 2)
            return {static_cast<double>(onCpu) / 1e6, static_cast<double>(queued) / 1e6};
        timespec cpu{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        return {static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6, 0};
    }

private:
    int fd_;
};

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[at];
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    const std::size_t count = setting("QUILLET_BENCH_COUNT", 1000);
    const std::size_t photoBytes = setting("QUILLET_BENCH_PHOTO_KB", 1024) * 1024;
    const std::size_t rounds = std::max<std::size_t>(1, setting("QUILLET_BENCH_ROUNDS", 3));
    const char* tmp = std::getenv("TMPDIR");
    const fs::path root = fs::path(tmp && *tmp ? tmp : "/tmp") /
                          ("quillet-copy-stall-bench-" + std::to_string(::getpid()));
    fs::path photos = root / "photos";
    if (const char* given = std::getenv("QUILLET_BENCH_PHOTOS"); given && *given)
        photos = given;
    else
        makePhotos(photos, count, photoBytes);
    const std::vector<std::string> sources = filesIn(photos, count);
    std::uintmax_t bytes = 0;
    for (const std::string& path : sources)
        bytes += fs::file_size(path);
    std::printf("%zu photos (%.0f MiB) from %s, %zu rounds\n", sources.size(),
                static_cast<double>(bytes) / (1024.0 * 1024.0), photos.c_str(), rounds);

    QWidget window; // the browser the progress dialog is modal over
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();

    platform::ScriptedPrompter prompter; // nothing is asked: the targets are new
    std::vector<double> gaps;            // ms between the timer's turns, every round
    std::vector<double> busy;            // ms of the window thread's processor time in each gap
    std::vector<double> longestPerRound;
    std::vector<double> times;
    bool ok = true;
    const SchedClock sched;
    for (std::size_t round = 0; round < rounds && ok; ++round) {
        const fs::path target = root / "copy";
        fs::remove_all(target);
        fs::create_directories(target);
        QElapsedTimer clock;
        QElapsedTimer sinceTurn;
        double longest = 0;
        SchedTimes inLongest; // the window thread's processor and queue time in the longest gap
        SchedTimes atTurn = sched.now();
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const double gap = static_cast<double>(sinceTurn.nsecsElapsed()) / 1e6;
            const SchedTimes times = sched.now();
            sinceTurn.restart();
            gaps.push_back(gap);
            busy.push_back(times.cpu - atTurn.cpu);
            if (gap > longest) {
                longest = gap;
                inLongest = {times.cpu - atTurn.cpu, times.waiting - atTurn.waiting};
            }
            atTurn = times;
        });
        clock.start();
        sinceTurn.start();
        ticker.start();
        quillet::TransferOutcome outcome;
        const quillet::TransferRequest request{sources, target.string(), false};
        quillet::runWithProgress(&window, QStringLiteral("Copying"), prompter,
                                 [&](platform::Prompter& asker, const platform::WorkControl& work) {
                                     outcome = quillet::transferFiles(request, asker, work);
                                 });
        // The time from the work's end to the loop's return counts too.
        const double gap = static_cast<double>(sinceTurn.nsecsElapsed()) / 1e6;
        gaps.push_back(gap);
        const SchedTimes end = sched.now();
        busy.push_back(end.cpu - atTurn.cpu);
        if (gap > longest) {
            longest = gap;
            inLongest = {end.cpu - atTurn.cpu, end.waiting - atTurn.waiting};
        }
        ticker.stop();
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        longestPerRound.push_back(longest);
        ok = outcome.done.size() == sources.size();
        std::printf("round %zu: %.3f s, longest stall %.1f ms (%.1f ms of it on a processor, %.1f "
                    "ms waiting for one)\n",
                    round + 1, times.back(), longest, inLongest.cpu, inLongest.waiting);
    }
    fs::remove_all(root);
    if (!ok) {
        std::fprintf(stderr, "copy_stall_bench: the copy did not complete\n");
        return 1;
    }
    std::printf("copy through runWithProgress  median %.3f s  %.1f MiB/s\n", percentile(times, 0.5),
                static_cast<double>(bytes) / (1024.0 * 1024.0) / percentile(times, 0.5));
    std::printf("event loop gaps  p50 %.2f ms  p99 %.2f ms  longest %.1f ms  (%zu turns; target: "
                "longest below 50 ms)\n",
                percentile(gaps, 0.5), percentile(gaps, 0.99),
                *std::max_element(gaps.begin(), gaps.end()), gaps.size());
    std::printf("window thread's processor time per gap  p99 %.2f ms  longest %.1f ms\n",
                percentile(busy, 0.99), *std::max_element(busy.begin(), busy.end()));
    return 0;
}
