// One entry point for every picture format the programs read: a file or a byte buffer becomes an
// RGBA picture with its pixel size and bit depth. JPEG, PNG, TIFF and GIF go to their reference
// libraries, BMP, DIB, ICO, PCX, PCD, PSD, TGA and WMF to ImageMagick's MagickCore, which is
// only ever asked for exactly these formats.
#pragma once

#include "platform/imaging/ImageFormat.h"
#include "platform/imaging/RgbaImage.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace platform {

struct DecodeOptions {
    // When set: called with the upright size of the picture once it is known, it returns the
    // size the caller needs at least. A decoder that can decode at a reduced size (JPEG with
    // DCT scaling by 1/2, 1/4 or 1/8) then picks the smallest scale not below that size.
    std::function<PixelSize(PixelSize upright)> atLeast;
    // With atLeast: a JPEG may also be reduced by 3/8, 5/8, 6/8 or 7/8 (any M/8), so that a
    // size needed between two halvings decodes to fewer pixels than the next halving gives.
    bool finerScales = false;
    // With atLeast: a large sequential JPEG decoded at a reduced scale may be decoded by two
    // threads, the caller's the top part and a second one the rest at the same time (see
    // JpegSplit.h); the pixels are the same. For one picture that is wanted at once (the
    // viewer); work that already keeps every core busy with a picture each leaves it off.
    bool jpegOnTwoThreads = false;
    // With jpegOnTwoThreads: only a picture of at least this many stored pixels is split; below
    // it the second thread saves too little to be worth it.
    std::int64_t jpegTwoThreadsFromPixels = 2'000'000;
    // When set: called with the upright size of the whole picture, it returns the upright size
    // of a smoothly scaled copy wanted beside the decoded picture (DecodedImage::scaled, scaled
    // by area, see AreaScaler.h). A JPEG makes it on a second thread while it decodes, so that
    // it is ready with the decode; other formats, and a copy that would be larger than what is
    // decoded, leave it empty and the caller scales.
    std::function<PixelSize(PixelSize upright)> scaledCopy;
    // A progressive JPEG decoded at 1/8 comes straight from its first scans when the file is a
    // plain one (see JpegEighth.h); off, libjpeg's scaled decode makes it (for comparisons).
    bool jpegEighthFromCoefficients = true;
    // Turn or mirror JPEG and TIFF pictures as their EXIF orientation says.
    bool applyOrientation = true;
    // The format to use when the bytes do not say it themselves (TGA has no signature):
    // usually the file's extension. Ignored when the bytes carry a known signature.
    ImageFormat formatHint = ImageFormat::Unknown;
};

struct DecodedImage {
    RgbaImage image;      // upright; possibly reduced in size (see DecodeOptions::atLeast)
    RgbaImage scaled;     // upright; empty unless asked for and made (DecodeOptions::scaledCopy)
    PixelSize sourceSize; // the full pixel size of the upright picture
    int bitDepth = 0;     // bits per pixel of the stored picture (8 for a palette, 24 for RGB...)
    ImageFormat format = ImageFormat::Unknown;
    int orientation = 1; // the EXIF orientation that was applied (1 = none)
    // A progressive JPEG decoded at 1/8 from its first scans only: how many were read (0 when
    // the whole file was decoded).
    int scansUsed = 0;
    // The file ended early or held damaged data: what could be read is there, the rest is
    // filled (JPEG's grey).
    bool incomplete = false;
    // A JPEG whose lower part a second thread decoded (DecodeOptions::jpegOnTwoThreads).
    bool decodedOnTwoThreads = false;
};

struct DecodeResult {
    std::optional<DecodedImage> decoded;
    std::string error; // why decoding failed; empty on success
    explicit operator bool() const { return decoded.has_value(); }
};

// Pictures above this many pixels are refused rather than decoded, so that a small file
// claiming a gigantic size cannot exhaust the memory.
inline constexpr std::int64_t kMaxDecodedPixels = 200'000'000;

// A picture file larger than this is refused before it is read: even stored without any
// compression (four bytes a pixel) it would hold more than kMaxDecodedPixels.
inline constexpr std::uintmax_t kMaxImageFileBytes =
    static_cast<std::uintmax_t>(kMaxDecodedPixels) * 4 + (1u << 20);

DecodeResult decodeImageBytes(std::span<const std::uint8_t> bytes,
                              const DecodeOptions& options = {});
// The hint defaults to the format of the file's extension. Only a regular file is read (a pipe
// or device is refused without waiting on it), and only up to kMaxImageFileBytes.
DecodeResult decodeImageFile(const std::filesystem::path& path, DecodeOptions options = {});

} // namespace platform
