// One transition frame at 1920 x 1080 per effect: the player composes about 60 of them a
// second on the CPU, so each must stay well below 16 ms (the target is 8 ms).
//
// Without arguments: every effect's frames composed on a quiet machine and again while one busy
// process per core competes, the two alternating in rounds; it prints the median, the 99th
// percentile and the longest frame of each condition and the loaded / quiet ratio
// (QUILLET_BENCH_ROUNDS, 3 unless given; QUILLET_BENCH_FRAMES per effect and round, 40).
// With --benchmark_filter=REGEX: the Google Benchmark cases, one per effect.
#include "bench/CompetingLoad.h"
#include "player/Transitions.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Frames {
    std::vector<std::uint32_t> from = std::vector<std::uint32_t>(kWidth * kHeight, 0xFF112233u);
    std::vector<std::uint32_t> to = std::vector<std::uint32_t>(kWidth * kHeight, 0xFF445566u);
    std::vector<std::uint32_t> out = std::vector<std::uint32_t>(kWidth * kHeight);
    void compose(int effect, double t) {
        orvane::composeEffect(effect, t, {from.data(), kWidth, kHeight, kWidth},
                              {to.data(), kWidth, kHeight, kWidth},
                              {out.data(), kWidth, kHeight, kWidth});
    }
};

void composeFrame(benchmark::State& state) {
    const int effect = static_cast<int>(state.range(0));
    Frames frames;
    double t = 0.05;
    for (auto _ : state) {
        frames.compose(effect, t);
        benchmark::DoNotOptimize(frames.out.data());
        t = t >= 0.95 ? 0.05 : t + 0.1;
    }
    state.SetLabel(std::string(orvane::transitionName(effect)));
}
BENCHMARK(composeFrame)->DenseRange(1, orvane::kLastCoverEffect)->Unit(benchmark::kMillisecond);

int fromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// Every effect's change from start to end in `count` frames; the wall time of each in ms.
void composeChanges(Frames& frames, int count, std::vector<double>& times) {
    for (int effect = 1; effect <= orvane::kLastCoverEffect; ++effect)
        for (int i = 1; i <= count; ++i) {
            const auto start = std::chrono::steady_clock::now();
            frames.compose(effect, static_cast<double>(i) / count);
            benchmark::DoNotOptimize(frames.out.data());
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
}

void report(const char* what, const std::vector<double>& times) {
    double longest = 0;
    for (const double t : times)
        longest = std::max(longest, t);
    std::printf("%s: %zu frames, median %.2f ms, 99th percentile %.2f ms, longest %.2f ms\n", what,
                times.size(), bench::percentile(times, 0.5), bench::percentile(times, 0.99),
                longest);
}

void quietAgainstLoaded() {
    const int rounds = fromEnvironment("QUILLET_BENCH_ROUNDS", 3);
    const int count = fromEnvironment("QUILLET_BENCH_FRAMES", 40);
    Frames frames;
    std::vector<double> quiet, loaded;
    std::size_t processes = 0;
    for (int round = 0; round < rounds; ++round) {
        composeChanges(frames, count, quiet);
        const bench::CompetingLoad load;
        processes = load.processes();
        composeChanges(frames, count, loaded);
    }
    std::printf("one 1920 x 1080 frame of each effect 1..%d, %d frames per change, %d rounds\n",
                orvane::kLastCoverEffect, count, rounds);
    report("quiet", quiet);
    char what[64];
    std::snprintf(what, sizeof what, "loaded (%zu busy processes)", processes);
    report(what, loaded);
    std::printf("loaded / quiet, 99th percentile: %.2f\n",
                bench::percentile(loaded, 0.99) / bench::percentile(quiet, 0.99));
}

} // namespace

int main(int argc, char** argv) {
    bool cases = false;
    for (int i = 1; i < argc; ++i)
        cases = cases || std::strncmp(argv[i], "--benchmark_filter", 18) == 0;
    if (!cases) {
        quietAgainstLoaded();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
