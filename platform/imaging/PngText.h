// PNG files that carry text chunks (tEXt): written with the texts before the picture data, read
// with a look at the texts first, so a reader can refuse a file before decoding its pixels.
#pragma once

#include "platform/imaging/RgbaImage.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct PngText {
    std::string key;
    std::string value;
    friend bool operator==(const PngText&, const PngText&) = default;
};

// The PNG bytes: RGB when every pixel is opaque, else RGBA; the texts as tEXt chunks before the
// picture data (a key PNG does not allow is left out). zlibLevel 0 to 12, libdeflate's levels
// (1 is quick and still small for photographs' thumbnails).
std::optional<std::string> encodePngWithTexts(const RgbaImage& image,
                                              const std::vector<PngText>& texts, int zlibLevel,
                                              std::string* error = nullptr);

struct PngWithTexts {
    RgbaImage image;
    std::vector<PngText> texts; // wherever the writer put them, before or after the pixels
};

// Reads the texts (also those written after the picture data), asks accept whether the pixels
// are wanted, then decodes them as RGBA.
// nullopt when the bytes are no PNG, accept refuses, the picture is damaged, or (with maxSide
// above 0) it is wider or higher than maxSide: then its pixels are not even allocated.
std::optional<PngWithTexts>
decodePngWithTexts(std::span<const std::uint8_t> bytes,
                   const std::function<bool(const std::vector<PngText>&)>& accept, int maxSide = 0);

// True when a chunk before the picture data claims more bytes than the PNG holds: libpng would
// allocate that much (up to 2 GB for a few hundred bytes) before it found the end, so such a
// file is refused before libpng sees it.
bool pngChunkClaimsPastTheEnd(std::span<const std::uint8_t> bytes);

} // namespace platform
