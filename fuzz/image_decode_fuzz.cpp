// libs: platform
// The decoders of JPEG, PNG, GIF and TIFF and our code around them (memory sources, the GIF
// frame placement, orientation, reduced-size decoding) under arbitrary bytes. A decoded picture
// must be as large as it says.
#include "platform/imaging/ImageDecoder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const platform::ImageFormat format = platform::formatFromSignature(bytes);
    if (format != platform::ImageFormat::Jpeg && format != platform::ImageFormat::Png &&
        format != platform::ImageFormat::Gif && format != platform::ImageFormat::Tiff)
        return 0;
    platform::DecodeOptions options;
    if (size % 2) options.atLeast = [](platform::PixelSize) { return platform::PixelSize{16, 16}; };
    const platform::DecodeResult result = platform::decodeImageBytes(bytes, options);
    if (!result) return 0;
    const platform::RgbaImage& image = result.decoded->image;
    if (image.byteCount() != static_cast<std::size_t>(image.width()) * image.height() * 4)
        std::abort();
    if (image.width() > result.decoded->sourceSize.width ||
        image.height() > result.decoded->sourceSize.height)
        std::abort();
    return 0;
}
