// The image scrambler on a folder of 100 images of 2 MiB.
//
// Without arguments: scrambling the folder side by side with "cp -r && sync" of the same folder,
// alternating, five rounds each (QUILLET_BENCH_ROUNDS), and their medians: the scrambler's
// throughput as a share of the copy's. Every round starts after a sync, with the outputs of the
// last one removed, and ends when its bytes are on disk (the scrambler syncs what it writes).
// QUILLET_BENCH_FILES=N takes N images instead of 100 (a quick check that it works).
//
// With --benchmark_* arguments (e.g. --benchmark_filter=.): the Google Benchmark runs of
// scrambling and descrambling next to a plain "cp -r" (bytes_per_second in the output).
#include "editor/scrambler/CScrambler.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Declared here so that posix_spawnp can hand the children (cp and sh) this process's own
// environment, PATH included.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Zero, negative or unreadable values fall back to 100: "abc" gives 0 from atol and so 100, while
// "7" gives 7 images.
std::size_t fileCount() {
    const char* value = std::getenv("QUILLET_BENCH_FILES");
    const long count = value ? std::atol(value) : 0;
    return count > 0 ? static_cast<std::size_t>(count) : 100;
}

// Read during static initialisation, before main, so QUILLET_BENCH_FILES must be set when the
// program starts.
const std::size_t kFileCount = fileCount();
constexpr std::size_t kFileSize = 2 * 1024 * 1024; // 100 files of 2 MiB: 200 MiB
// Multiplied in size_t before the conversion: 100 files of 2,097,152 bytes give 209,715,200 bytes.
const std::int64_t kTotalBytes = static_cast<std::int64_t>(kFileCount * kFileSize);
// The same key and password prepare the scrambled folder and drive every timed scramble and
// descramble.
constexpr char kKey[] = "bench-key-12345";
constexpr char kPassword[] = "bench-password";

// One folder of images and one of their scrambled copies, made once for all benchmarks.
struct Folders {
    fs::path root;
    fs::path images;
    fs::path scrambled;

    // The process id in the folder name keeps simultaneous runs apart; an unset or empty TMPDIR
    // means /tmp.
    Folders() {
        const char* tmp = std::getenv("TMPDIR");
        root = fs::path(tmp && *tmp ? tmp : "/tmp") /
               ("quillet-scrambler-bench-" + std::to_string(::getpid()));
        images = root / "images";
        scrambled = root / "scrambled";
        fs::create_directories(images);
        fs::create_directories(scrambled);
        // The fixed seed makes every run write the same bytes, so results stay comparable between
        // runs.
        std::mt19937_64 random(42);
        std::string bytes(kFileSize, '\0');
        for (std::size_t i = 0; i < kFileCount; ++i) {
            for (std::size_t j = 0; j < bytes.size(); j += 8) {
                const std::uint64_t value = random();
                // Eight random bytes per step; the min only matters if the size were not a
                // multiple of 8, which 2 MiB is.
                std::memcpy(bytes.data() + j, &value, std::min<std::size_t>(8, bytes.size() - j));
            }
            bytes[0] = static_cast<char>(0xFF); // a JPEG starts so, never with "XG"
            bytes[1] = static_cast<char>(0xD8);
            std::ofstream(images / ("img" + std::to_string(1000 + i) + ".jpg"), std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        // Scrambling once and moving every .XGP output aside leaves the images folder holding only
        // the originals, and gives the descramble benchmark its input.
        quillet::CScrambler scrambler(quillet::defaultScramblerSecrets());
        scrambler.scrambleFolder(images.string(), kPassword, kKey);
        for (const auto& entry : fs::directory_iterator(images))
            if (entry.path().extension() == ".XGP")
                fs::rename(entry.path(), scrambled / entry.path().filename());
    }
    ~Folders() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Function-local static, so the folders are built on first use only and removed with root at
// program exit.
Folders& folders() {
    static Folders instance;
    return instance;
}

// Only direct entries are checked, and the extension must match exactly, case included: ".XGP"
// does not match ".xgp".
void removeWithExtension(const fs::path& folder, const std::string& extension) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == extension) fs::remove(entry.path());
}

// Each iteration scrambles the whole folder; its outputs are removed with the clock paused, so
// every iteration starts from the same folder and the removal is not timed.
void BM_ScrambleFolder(benchmark::State& state) {
    Folders& f = folders();
    quillet::CScrambler scrambler(quillet::defaultScramblerSecrets());
    for (auto _ : state) {
        const auto run = scrambler.scrambleFolder(f.images.string(), kPassword, kKey);
        if (run.count != static_cast<int>(kFileCount))
            state.SkipWithError("not every file was scrambled");
        state.PauseTiming();
        removeWithExtension(f.images, ".XGP");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kTotalBytes);
}

// Descrambling writes .JPG files next to the scrambled ones; removing them between iterations
// resets the folder.
void BM_DescrambleFolder(benchmark::State& state) {
    Folders& f = folders();
    quillet::CScrambler scrambler(quillet::defaultScramblerSecrets());
    for (auto _ : state) {
        const auto run = scrambler.descrambleFolder(f.scrambled.string(), kPassword, kKey);
        if (run.count != static_cast<int>(kFileCount))
            state.SkipWithError("not every file was descrambled");
        state.PauseTiming();
        removeWithExtension(f.scrambled, ".JPG");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kTotalBytes);
}

// The yardstick: the system's cp copying the same images.
void BM_CpFolder(benchmark::State& state) {
    Folders& f = folders();
    // The target is removed after each iteration, so cp -r creates it afresh instead of nesting
    // the images inside an existing copy.
    const std::string target = (f.root / "copy").string();
    const std::string source = f.images.string();
    for (auto _ : state) {
        char* argv[] = {const_cast<char*>("cp"), const_cast<char*>("-r"),
                        const_cast<char*>(source.c_str()), const_cast<char*>(target.c_str()),
                        nullptr};
        pid_t pid = 0;
        int status = 0;
        // A failed spawn, a failed wait, an abnormal exit or a nonzero status all mark the run as
        // failed.
        if (::posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0 ||
            ::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("cp failed");
        state.PauseTiming();
        fs::remove_all(target);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kTotalBytes);
}

// Real time is measured because the copy's work happens in a child process and much of the time is
// disk I/O, neither of which this process's CPU time shows.
BENCHMARK(BM_ScrambleFolder)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DescrambleFolder)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CpFolder)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Running through sh -c lets "&& sync" chain the commands; true only if the whole command line
// exits with 0.
bool runShell(const std::string& command) {
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                    const_cast<char*>(command.c_str()), nullptr};
    pid_t pid = 0;
    int status = 0;
    return ::posix_spawnp(&pid, "sh", nullptr, nullptr, argv, environ) == 0 &&
           ::waitpid(pid, &status, 0) >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// run() is always called and timed, even after an earlier failure; ok stays false once any run has
// failed.
double secondsOf(const std::function<bool()>& run, bool& ok) {
    const auto start = std::chrono::steady_clock::now();
    ok = run() && ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// An even count averages the two middle values: {1, 2, 3, 4} gives 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Scrambling against "cp -r && sync", alternating which goes first in each round.
int sideBySide() {
    const char* value = std::getenv("QUILLET_BENCH_ROUNDS");
    // Missing, zero, negative or unreadable values give 5 rounds.
    const int rounds = value && std::atoi(value) > 0 ? std::atoi(value) : 5;
    Folders& f = folders();
    removeWithExtension(f.images, ".XGP");
    quillet::CScrambler scrambler(quillet::defaultScramblerSecrets());
    const std::string copy = (f.root / "copy").string();
    // Single quotes keep paths that contain spaces as one argument each.
    const std::string copyCommand = "cp -r '" + f.images.string() + "' '" + copy + "' && sync";
    bool ok = true;
    const auto scramble = [&] {
        return scrambler.scrambleFolder(f.images.string(), kPassword, kKey).count ==
               static_cast<int>(kFileCount);
    };
    // The sync after removing outputs flushes pending writes, so no timed run pays for the
    // previous run's dirty pages.
    const auto cleanUp = [&] {
        removeWithExtension(f.images, ".XGP");
        std::error_code ec;
        fs::remove_all(copy, ec);
        ::sync();
    };
    std::vector<double> scrambleSeconds;
    std::vector<double> copySeconds;
    std::printf("%zu files of %zu bytes, %d rounds\n", kFileCount, kFileSize, rounds);
    std::printf("round  scramble s  cp -r && sync s\n");
    for (int round = 0; round < rounds; ++round) {
        cleanUp();
        // Even rounds scramble first and odd rounds copy first, so neither side always runs
        // against a colder or warmer cache; with 5 rounds the scramble leads in rounds 1, 3 and 5.
        if (round % 2 == 0) {
            scrambleSeconds.push_back(secondsOf(scramble, ok));
            cleanUp();
            copySeconds.push_back(secondsOf([&] { return runShell(copyCommand); }, ok));
        } else {
            copySeconds.push_back(secondsOf([&] { return runShell(copyCommand); }, ok));
            cleanUp();
            scrambleSeconds.push_back(secondsOf(scramble, ok));
        }
        std::printf("%5d  %10.3f  %15.3f\n", round + 1, scrambleSeconds.back(), copySeconds.back());
    }
    cleanUp();
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    const double mib = static_cast<double>(kTotalBytes) / (1024.0 * 1024.0);
    const double scrambleMedian = median(scrambleSeconds);
    const double copyMedian = median(copySeconds);
    std::printf("median: scramble %.3f s (%.1f MiB/s), cp -r && sync %.3f s (%.1f MiB/s)\n",
                scrambleMedian, mib / scrambleMedian, copyMedian, mib / copyMedian);
    // A ratio of times is the inverse ratio of throughputs: a copy taking 2 s against a scramble
    // taking 4 s prints 50 %.
    std::printf("scramble throughput = %.0f %% of cp -r && sync\n",
                100.0 * copyMedian / scrambleMedian);
    return 0;
}

} // namespace

// Any argument beginning with "--benchmark" selects the Google Benchmark runs; without one, other
// arguments are ignored and the side-by-side comparison runs.
int main(int argc, char** argv) {
    bool googleBenchmark = false;
    for (int i = 1; i < argc; ++i)
        googleBenchmark = googleBenchmark || std::string_view(argv[i]).starts_with("--benchmark");
    if (!googleBenchmark) return sideBySide();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
