// One transition frame at 1920 x 1080 per effect: the player composes about 60 of them a
// second on the CPU, so each must stay well below 16 ms (the target is 8 ms).
#include "player/Transitions.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void composeFrame(benchmark::State& state) {
    const int effect = static_cast<int>(state.range(0));
    std::vector<std::uint32_t> from(kWidth * kHeight, 0xFF112233u),
        to(kWidth * kHeight, 0xFF445566u), out(kWidth * kHeight);
    const orvane::ConstFrame a{from.data(), kWidth, kHeight, kWidth};
    const orvane::ConstFrame b{to.data(), kWidth, kHeight, kWidth};
    const orvane::Frame o{out.data(), kWidth, kHeight, kWidth};
    double t = 0.05;
    for (auto _ : state) {
        orvane::composeEffect(effect, t, a, b, o);
        benchmark::DoNotOptimize(out.data());
        t = t >= 0.95 ? 0.05 : t + 0.1;
    }
    state.SetLabel(std::string(orvane::transitionName(effect)));
}
BENCHMARK(composeFrame)->DenseRange(1, orvane::kLastCoverEffect)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
