// The decoders behind decodeImageBytes, one per library. Internal to platform/imaging.
#pragma once

#include "platform/imaging/ImageDecoder.h"

#include <cstdint>
#include <span>
#include <string>

namespace platform::imaging_detail {

DecodeResult decodeJpeg(std::span<const std::uint8_t> bytes, const DecodeOptions& options);
DecodeResult decodePng(std::span<const std::uint8_t> bytes, const DecodeOptions& options);
DecodeResult decodeGif(std::span<const std::uint8_t> bytes, const DecodeOptions& options);
DecodeResult decodeTiff(std::span<const std::uint8_t> bytes, const DecodeOptions& options);
DecodeResult decodeWithMagick(std::span<const std::uint8_t> bytes, ImageFormat format,
                              const DecodeOptions& options);

// The orientation tag (1 to 8) of an APP1 "Exif" block; 1 when there is none.
int exifOrientation(std::span<const std::uint8_t> app1);

inline bool sizeAllowed(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width * height <= kMaxDecodedPixels;
}

inline DecodeResult decodeFailure(std::string error) {
    return {std::nullopt, std::move(error)};
}

std::string tooLargeText(std::int64_t width, std::int64_t height);

} // namespace platform::imaging_detail
