// PNG through libpng's simplified reading interface.
#include "platform/imaging/FormatDecoders.h"
#include "platform/imaging/PngText.h"
#include "platform/text/PlatformTexts.h"

#include <png.h>

namespace platform::imaging_detail {
namespace {

// Bits per pixel from the IHDR chunk, which a PNG always has first: bit depth x channels.
int pngBitDepth(std::span<const std::uint8_t> bytes) {
    // The IHDR data starts at byte 16 (an 8-byte signature, then a 4-byte length and a 4-byte
    // type), so the bit depth is byte 24 and the colour type is byte 25; fewer than 26 bytes gives
    // 0.
    if (bytes.size() < 26) return 0;
    const int depth = bytes[24];
    switch (bytes[25]) {
    case 0:
        return depth; // grey
    case 2:
        return depth * 3; // RGB
    case 3:
        // Each palette entry is an index of depth bits.
        return depth; // palette
    case 4:
        return depth * 2; // grey and alpha
    case 6:
        return depth * 4; // RGBA
    default:
        return 0;
    }
}

struct PngImageRelease {
    png_image* image;
    ~PngImageRelease() { png_image_free(image); }
};

} // namespace

DecodeResult decodePng(std::span<const std::uint8_t> bytes, const DecodeOptions&) {
    // Refused before libpng would allocate room for a chunk length that is larger than the file
    // holds.
    if (pngChunkClaimsPastTheEnd(bytes))
        return decodeFailure("PNG: " + std::string(platformText(PlatformText::ImageEndsEarly)));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Frees libpng's state for the image on every return below, including the failures.
    PngImageRelease release{&image};
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return decodeFailure(std::string("PNG: ") + image.message);
    if (!sizeAllowed(image.width, image.height))
        return decodeFailure(tooLargeText(image.width, image.height));
    // Set after the header is read, so that finish_read converts any source layout to 8-bit RGBA
    // in the buffer; the row stride of 0 makes libpng derive it from the width.
    image.format = PNG_FORMAT_RGBA;
    DecodedImage out;
    out.format = ImageFormat::Png;
    out.bitDepth = pngBitDepth(bytes);
    out.image = RgbaImage(static_cast<int>(image.width), static_cast<int>(image.height));
    out.sourceSize = out.image.size();
    if (!png_image_finish_read(&image, nullptr, out.image.data(), 0, nullptr))
        return decodeFailure(std::string("PNG: ") + image.message);
    return {std::move(out), {}};
}

} // namespace platform::imaging_detail
