// One resource write of a skin build: read a resource library of about 1 MB (a 640 x 480
// background and 33 button images), replace one image and write the library again, in memory.
#include "platform/pe/PeImage.h"
#include "platform/pe/ResourceOnlyDll.h"

#include <benchmark/benchmark.h>

namespace {

using namespace platform::pe;

std::string library() {
    ResourceTree tree;
    tree.set({ResourceName::fromText("IMAGE"), ResourceName::fromText("BACKGROUND_1_1"), 0},
             std::string(921654, 'b'));
    for (int i = 0; i < 33; ++i)
        tree.set({ResourceName::fromText("IMAGE"),
                  ResourceName::fromText("BUT_" + std::to_string(i)), 0},
                 std::string(1398, static_cast<char>(i)));
    return buildResourceOnlyDll(tree);
}

void BM_ReplaceOneResource(benchmark::State& state) {
    const std::string bytes = library();
    for (auto _ : state) {
        auto image = PeImage::parse(bytes);
        image->resources().set(
            {ResourceName::fromText("IMAGE"), ResourceName::fromText("BUT_5"), 0},
            std::string(1398, 'x'));
        auto written = image->write();
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReplaceOneResource)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
