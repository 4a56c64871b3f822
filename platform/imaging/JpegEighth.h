// A JPEG at an eighth of its size, straight from its coefficients. Internal to platform/imaging.
#pragma once

#include "platform/imaging/RgbaImage.h"

#include <cstdint>
#include <optional>
#include <span>

namespace platform::imaging_detail {

struct EighthPicture {
    RgbaImage image;      // ceil(width / 8) x ceil(height / 8), as stored (no orientation applied)
    int scansDecoded = 0; // progressive files: the scans whose data was decoded; 0 for sequential
};

// An eighth is one pixel per 8 x 8 block: its average, which is the block's DC coefficient.
// Colour stored at half or a quarter of the resolution gives two or four pixels per block,
// the averages of its halves or quarters, which come from its first odd AC coefficients. So
// only the DC and colour coefficients are decoded; every other coefficient is only stepped
// over (sequential files) or its scans are never read (progressive files).
//
// Handles 8-bit Huffman-coded files, sequential or progressive, grey or YCbCr, with restart
// intervals. Returns nothing for anything else (arithmetic coding, CMYK, unusual sampling) and
// for damaged data, where the full decoder, with its own rules for what can still be shown,
// takes over. A progressive file that ends after its DC scans (and its colour's first AC scans)
// is complete at this size.
std::optional<EighthPicture> decodeJpegEighth(std::span<const std::uint8_t> bytes);

} // namespace platform::imaging_detail
