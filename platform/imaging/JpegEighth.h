// A progressive JPEG at an eighth of its size, straight from its first scans. Internal to
// platform/imaging.
#pragma once

#include "platform/imaging/RgbaImage.h"

#include <cstdint>
#include <optional>
#include <span>

namespace platform::imaging_detail {

struct EighthPicture {
    RgbaImage image;      // ceil(width / 8) x ceil(height / 8), as stored (no orientation applied)
    int scansDecoded = 0; // the scans whose data was decoded
};

// An eighth is one pixel per 8 x 8 block: its average, which is the block's DC coefficient.
// Colour stored at half or a quarter of the resolution gives two or four pixels per block,
// the averages of its halves or quarters, which come from its first odd AC coefficients. A
// progressive file carries these in its first scans: the DC scans (and their refinements) and
// the colour's first AC scans are decoded, every other scan is only stepped over to its end,
// and nothing is kept per block beyond the DC and those averages. (libjpeg's scaled decode of a
// progressive file keeps and clears every coefficient of the picture and decodes the scans in
// between; a sequential file's coefficients are interleaved, and libjpeg steps over the ones
// an eighth does not need as quickly as a decoder of our own would, so those stay with libjpeg.)
//
// Handles 8-bit Huffman-coded progressive files, grey or YCbCr, with restart intervals. Returns
// nothing for anything else (sequential files, arithmetic coding, CMYK, unusual sampling) and
// for damaged data, where libjpeg, with its own rules for what can still be shown, takes over.
// A file that ends after the scans an eighth needs is complete at this size.
std::optional<EighthPicture> decodeJpegEighth(std::span<const std::uint8_t> bytes);

} // namespace platform::imaging_detail
