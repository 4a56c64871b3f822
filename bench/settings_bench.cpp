// A settings page committed at once against the same values written one by one: 200 integer
// values, each single write locking, re-reading, fsyncing and replacing the file, against one
// transaction committed under one lock with one replace. Prints the ratio at the end. The store
// lives in a temporary folder (XDG_CONFIG_HOME), never in the user's own.
#include "platform/ini/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

constexpr int kValues = 200;

std::string valueName(int i) {
    return "VALUE" + std::to_string(i);
}

void BM_SingleWrites(benchmark::State& state) {
    platform::SettingsStore store("Bench single");
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kValues; ++i)
            if (!store.writeInt("SETTINGS", valueName(i), i + round))
                state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_OneCommit(benchmark::State& state) {
    platform::SettingsStore store("Bench commit");
    int round = 0;
    for (auto _ : state) {
        ++round;
        platform::SettingsTransaction transaction;
        for (int i = 0; i < kValues; ++i)
            transaction.writeInt("SETTINGS", valueName(i), i + round);
        if (!store.commit(transaction)) state.SkipWithError("commit failed");
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

// A page's reads: 200 single reads (one parse each) against one snapshot.
void BM_SingleReads(benchmark::State& state) {
    platform::SettingsStore store("Bench commit");
    for (auto _ : state)
        for (int i = 0; i < kValues; ++i)
            benchmark::DoNotOptimize(store.readInt("SETTINGS", valueName(i), 0));
}

void BM_OneSnapshot(benchmark::State& state) {
    platform::SettingsStore store("Bench commit");
    for (auto _ : state) {
        const platform::SettingsSnapshot snapshot = store.snapshot();
        for (int i = 0; i < kValues; ++i)
            benchmark::DoNotOptimize(snapshot.readInt("SETTINGS", valueName(i), 0));
    }
}

BENCHMARK(BM_SingleWrites)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneCommit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SingleReads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each run's real time per iteration so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.run_name.function_name] = run.real_accumulated_time / run.iterations;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

struct TemporaryConfig {
    std::filesystem::path path;
    TemporaryConfig() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillet-settings-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
        ::setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    }
    ~TemporaryConfig() { std::filesystem::remove_all(path); }
};

} // namespace

int main(int argc, char** argv) {
    TemporaryConfig config;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto ratio = [&](const char* slow, const char* fast) {
        if (reporter.seconds.count(slow) && reporter.seconds.count(fast) &&
            reporter.seconds[fast] > 0)
            std::printf("%s / %s: %.1f x\n", slow, fast,
                        reporter.seconds[slow] / reporter.seconds[fast]);
    };
    ratio("BM_SingleWrites", "BM_OneCommit");
    ratio("BM_SingleReads", "BM_OneSnapshot");
    return 0;
}
