// libs: platform
// The decoders of JPEG, PNG, GIF and TIFF and our code around them (memory sources, the GIF
// frame placement, orientation, reduced-size decoding) under arbitrary bytes. A decoded picture
// must be as large as it says, and a JPEG decoded on two threads must be the one decoded on one.
#include "platform/imaging/ImageDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The split decode (DecodeOptions::jpegOnTwoThreads) at 3/8 against the decode on one thread:
// whatever the bytes, the same outcome and the same pixels.
void compareTwoThreads(std::span<const std::uint8_t> bytes) {
    platform::DecodeOptions options;
    options.finerScales = true;
    options.atLeast = [](platform::PixelSize upright) {
        return platform::PixelSize{(upright.width * 3 + 7) / 8, (upright.height * 3 + 7) / 8};
    };
    const platform::DecodeResult one = platform::decodeImageBytes(bytes, options);
    options.jpegOnTwoThreads = true;
    options.jpegTwoThreadsFromPixels = 0;
    const platform::DecodeResult two = platform::decodeImageBytes(bytes, options);
    if (static_cast<bool>(one) != static_cast<bool>(two)) std::abort();
    if (!one) return;
    const platform::RgbaImage& a = one.decoded->image;
    const platform::RgbaImage& b = two.decoded->image;
    if (a.size() != b.size() || std::memcmp(a.data(), b.data(), a.byteCount()) != 0) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const platform::ImageFormat format = platform::formatFromSignature(bytes);
    if (format != platform::ImageFormat::Jpeg && format != platform::ImageFormat::Png &&
        format != platform::ImageFormat::Gif && format != platform::ImageFormat::Tiff)
        return 0;
    platform::DecodeOptions options;
    if (size % 2) options.atLeast = [](platform::PixelSize) { return platform::PixelSize{16, 16}; };
    const platform::DecodeResult result = platform::decodeImageBytes(bytes, options);
    if (format == platform::ImageFormat::Jpeg) compareTwoThreads(bytes);
    if (!result) return 0;
    const platform::RgbaImage& image = result.decoded->image;
    if (image.byteCount() != static_cast<std::size_t>(image.width()) * image.height() * 4)
        std::abort();
    if (image.width() > result.decoded->sourceSize.width ||
        image.height() > result.decoded->sourceSize.height)
        std::abort();
    return 0;
}
