// The cost of one thumbnail: a JPEG decoded at a reduced DCT scale into a 200 x 200 cell, against
// decoding the whole picture and scaling it down. Set QUILLET_BENCH_PHOTO to a real photograph;
// the default is the 1600 x 1200 test picture. The folder-wide comparison with vipsthumbnail is
// bench/thumbs-vs-vips.sh.
#include "editor/views/ThumbContent.h"
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/ImageTransforms.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace {

std::string photo() {
    if (const char* chosen = std::getenv("QUILLET_BENCH_PHOTO")) return chosen;
    return (std::filesystem::path(__FILE__).parent_path().parent_path() /
            "tests/data/imaging/large.jpg")
        .string();
}

void ThumbnailAtReducedScale(benchmark::State& state) {
    const std::string path = photo();
    for (auto _ : state) {
        const quillet::ThumbContent made = quillet::loadThumbContent(path, {200, 200}, "");
        if (!made.loaded) state.SkipWithError("the photograph does not load");
        benchmark::DoNotOptimize(made.picture);
    }
}
BENCHMARK(ThumbnailAtReducedScale)->Unit(benchmark::kMillisecond);

void ThumbnailFromFullDecode(benchmark::State& state) {
    const std::string path = photo();
    for (auto _ : state) {
        const platform::DecodeResult full = platform::decodeImageFile(path);
        if (!full) state.SkipWithError("the photograph does not load");
        const quillet::Size size = quillet::thumbPictureSize(
            {full.decoded->sourceSize.width, full.decoded->sourceSize.height}, 195);
        benchmark::DoNotOptimize(platform::resampled(full.decoded->image, size.width, size.height));
    }
}
BENCHMARK(ThumbnailFromFullDecode)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
