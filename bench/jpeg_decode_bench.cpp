// A 24-megapixel JPEG as the image viewer decodes it (the eighth that still covers a
// 1920 x 1080 screen, 3/8 for 6,000 x 4,000), on one thread and on two (the caller decodes the
// top, a second thread the rest, see platform/imaging/JpegSplit.h), alternating in one run, with
// the medians. Also the two figures the split is chosen by: D, the whole decode on one thread,
// and P, reading every Huffman code of the file without decoding (the second thread's work
// before it decodes); the caller's share of the rows is then D / (2D - P).
//
//   build/bench/bin/jpeg_decode_bench [rounds]
//
// The photo is /tmp/quillet-viewer-bench/photo0.jpg (made by viewer_bench), or
// QUILLET_BENCH_PHOTO=photo.jpg. With QUILLET_BENCH_PHOTOS=DIR it checks instead that every JPEG
// of the folder decodes to the same pixels on two threads as on one, and counts those split.
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/JpegSplit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// P: the parse of every MCU row but the last, the lower stream of that last row made too.
double parseMs(const std::vector<std::uint8_t>& file) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    const auto start = static_cast<std::size_t>(info.src->next_input_byte - file.data());
    double ms = -1;
    if (auto layout = platform::imaging_detail::splitLayout(info, file, start)) {
        const Clock::time_point begin = Clock::now();
        const auto stream = platform::imaging_detail::lowerStream(*layout, layout->mcuRows - 1);
        ms = msSince(begin);
        if (!stream) ms = -1;
    }
    jpeg_destroy_decompress(&info);
    return ms;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

platform::DecodeOptions viewerOptions(bool twoThreads) {
    platform::DecodeOptions options;
    options.finerScales = true;
    options.atLeast = [](platform::PixelSize upright) {
        // Fitted into 1920 x 1080, as the viewer shows it.
        const double scale = std::min(1920.0 / upright.width, 1080.0 / upright.height);
        return platform::PixelSize{static_cast<int>(upright.width * scale + 0.5),
                                   static_cast<int>(upright.height * scale + 0.5)};
    };
    options.jpegOnTwoThreads = twoThreads;
    return options;
}

// Every JPEG of the folder on one thread and on two: the pixels must be the same.
int checkFolder(const std::string& folder) {
    int files = 0, split = 0, different = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".jpg" && extension != ".jpeg" && extension != ".JPG") continue;
        const std::vector<std::uint8_t> file = readFile(entry.path().string());
        const platform::DecodeResult one = platform::decodeImageBytes(file, viewerOptions(false));
        const platform::DecodeResult two = platform::decodeImageBytes(file, viewerOptions(true));
        ++files;
        const bool same = one && two && one.decoded->image.size() == two.decoded->image.size() &&
                          std::memcmp(one.decoded->image.data(), two.decoded->image.data(),
                                      one.decoded->image.byteCount()) == 0;
        if (two && two.decoded->decodedOnTwoThreads) ++split;
        if (!same && (one || two)) {
            ++different;
            std::printf("DIFFERENT: %s\n", entry.path().c_str());
        }
    }
    std::printf("%d JPEGs, %d split on two threads, %d with different pixels\n", files, split,
                different);
    return different ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (const char* folder = std::getenv("QUILLET_BENCH_PHOTOS")) return checkFolder(folder);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const char* given = std::getenv("QUILLET_BENCH_PHOTO");
    const std::string path = given ? given : "/tmp/quillet-viewer-bench/photo0.jpg";
    const std::vector<std::uint8_t> file = readFile(path);
    if (file.empty()) {
        std::fprintf(stderr, "jpeg_decode_bench: cannot read %s (run viewer_bench once)\n",
                     path.c_str());
        return 1;
    }

    auto decode = [&file](bool twoThreads, double& ms, bool& split) {
        const platform::DecodeOptions options = viewerOptions(twoThreads);
        const Clock::time_point start = Clock::now();
        const platform::DecodeResult result = platform::decodeImageBytes(file, options);
        ms = msSince(start);
        split = result && result.decoded->decodedOnTwoThreads;
        return result ? result.decoded->image.size() : platform::PixelSize{};
    };

    std::vector<double> one, two, parse;
    platform::PixelSize size;
    int splits = 0;
    for (int round = 0; round < rounds; ++round) {
        double ms = 0;
        bool split = false;
        size = decode(false, ms, split);
        one.push_back(ms);
        decode(true, ms, split);
        two.push_back(ms);
        splits += split ? 1 : 0;
        parse.push_back(parseMs(file));
    }
    const double d = median(one);
    const double p = median(parse);
    std::printf("%s: decoded at %d x %d, %d rounds\n", path.c_str(), size.width, size.height,
                rounds);
    std::printf("one thread   median %7.1f ms\n", d);
    std::printf("two threads  median %7.1f ms   (split taken in %d of %d)\n", median(two), splits,
                rounds);
    std::printf("parse P      median %7.1f ms   P/D %.2f   s = D/(2D-P) = %.2f\n", p, p / d,
                d / (2 * d - p));
    return 0;
}
