// The cost of one thumbnail: a JPEG decoded at a reduced DCT scale into a 200 x 200 cell, against
// decoding the whole picture and scaling it down. Set QUILLET_BENCH_PHOTO to a real photograph;
// the default is the 1600 x 1200 test picture. The folder-wide comparison with vipsthumbnail is
// bench/thumbs-vs-vips.sh.
//
// With QUILLET_BENCH_PHOTOS=DIR the JPEGs of the folder (read into memory first) are decoded at
// an eighth as the thumbnails do it (progressive files from their first scans, sequential ones
// with libjpeg) and through libjpeg's scaled decode alone: compare the CPU times of
// EighthOfFolder/1 (coefficients) and EighthOfFolder/0 (libjpeg), best run side by side,
// alternating: build/release/bin/thumbs_bench --benchmark_filter=EighthOfFolder
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include "editor/views/ThumbContent.h"
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/ImageTransforms.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

const std::vector<std::string>& folderPhotos() {
    static const std::vector<std::string> photos = [] {
        std::vector<std::string> bytes;
        const char* folder = std::getenv("QUILLET_BENCH_PHOTOS");
        if (!folder) return bytes;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".jpg" && extension != ".JPG" && extension != ".jpeg") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.emplace_back(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
        }
        return bytes;
    }();
    return photos;
}

// Every photograph of the folder at an eighth (the thumbnail's decode for 2,000 to 6,000
// pixels), upright. Arg 1: as the thumbnails decode them; 0: libjpeg's scaled decode alone.
void EighthOfFolder(benchmark::State& state) {
    const std::vector<std::string>& photos = folderPhotos();
    if (photos.empty()) {
        state.SkipWithError("set QUILLET_BENCH_PHOTOS to a folder of JPEG photographs");
        return;
    }
    platform::DecodeOptions options;
    options.atLeast = [](platform::PixelSize) { return platform::PixelSize{1, 1}; };
    options.jpegEighthFromCoefficients = state.range(0) != 0;
    for (auto _ : state) {
        for (const std::string& photo : photos) {
            const platform::DecodeResult decoded = platform::decodeImageBytes(
                {reinterpret_cast<const std::uint8_t*>(photo.data()), photo.size()}, options);
            if (!decoded) state.SkipWithError("a photograph does not decode");
            benchmark::DoNotOptimize(decoded.decoded);
        }
    }
    state.counters["photos"] = static_cast<double>(photos.size());
    state.SetLabel(state.range(0) ? "coefficients" : "libjpeg");
}
BENCHMARK(EighthOfFolder)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
