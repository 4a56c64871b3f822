// TIFF through libtiff's RGBA interface: the first page, turned upright by its orientation tag.
#include "platform/imaging/FormatDecoders.h"
#include "platform/imaging/ImageTransforms.h"
#include "platform/text/PlatformTexts.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <tiffio.h>

namespace platform::imaging_detail {
namespace {

// Hands the caller's bytes to libtiff as a read-only stream: position is the cursor that readProc
// advances and seekProc moves, and error keeps the text that onTiffError stores.
struct TiffSource {
    std::span<const std::uint8_t> bytes;
    toff_t position = 0;
    std::string error; // the first error libtiff reported
};

// Copies at most size bytes from the cursor and advances it; a non-positive size or a cursor at or
// past the end gives 0. With 100 bytes, position 90 and size 32, it copies 10.
tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size) {
    auto* source = static_cast<TiffSource*>(handle);
    if (size <= 0 || source->position >= source->bytes.size()) return 0;
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(size),
                                                    source->bytes.size() - source->position);
    std::memcpy(buffer, source->bytes.data() + source->position, count);
    source->position += count;
    return static_cast<tmsize_t>(count);
}

// The stream is opened for reading only; every write reports zero bytes.
tmsize_t writeProc(thandle_t, void*, tmsize_t) {
    return 0;
}

// Counts offset from the start, the cursor or the end, as whence says; any other whence counts
// from the start. A sum beyond UINT64_MAX gives -1 and leaves the cursor unchanged; a cursor past
// the end makes readProc return 0.
toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<TiffSource*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR) base = source->position;
    if (whence == SEEK_END) base = source->bytes.size();
    if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
    source->position = base + offset;
    return source->position;
}

// Nothing to release: the bytes belong to the caller and the source is a local of decodeTiff.
int closeProc(thandle_t) {
    return 0;
}
toff_t sizeProc(thandle_t handle) {
    return static_cast<TiffSource*>(handle)->bytes.size();
}
// Mapping is refused, so libtiff reads through readProc and the unmap call has nothing to undo.
int mapProc(thandle_t, void**, toff_t*) {
    return 0;
}
void unmapProc(thandle_t, void*, toff_t) {}

// Keeps only the first error, prefixed by its module name or "TIFF", formatted into at most 511
// characters; later errors leave the stored one unchanged.
int onTiffError(TIFF*, void* user, const char* module, const char* format, va_list arguments) {
    auto* source = static_cast<TiffSource*>(user);
    if (source->error.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        source->error = std::string(module ? module : "TIFF") + ": " + text;
    }
    return 1;
}

int onTiffWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffClose {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
struct OptionsFree {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
// Calls TIFFRGBAImageEnd when the decode leaves its scope, on every return after
// TIFFRGBAImageBegin succeeded.
struct RgbaImageEnd {
    TIFFRGBAImage* image;
    ~RgbaImageEnd() { TIFFRGBAImageEnd(image); }
};

// libtiff's first recorded error when there is one, else the fallback text after "TIFF: ".
std::string failureText(const TiffSource& source, PlatformText fallback) {
    return source.error.empty() ? "TIFF: " + std::string(platformText(fallback)) : source.error;
}

} // namespace

DecodeResult decodeTiff(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    TiffSource source{bytes, 0, {}};
    std::unique_ptr<TIFFOpenOptions, OptionsFree> openOptions(TIFFOpenOptionsAlloc());
    if (!openOptions)
        return decodeFailure("TIFF: " + std::string(platformText(PlatformText::ImageOutOfMemory)));
    TIFFOpenOptionsSetErrorHandlerExtR(openOptions.get(), onTiffError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(openOptions.get(), onTiffWarning, &source);
    // Caps any single libtiff allocation at kMaxDecodedPixels * 4 bytes, the size of a
    // 32-bit-per-pixel raster of that many pixels.
    TIFFOpenOptionsSetMaxSingleMemAlloc(openOptions.get(), kMaxDecodedPixels * 4);
    // "m": no memory mapping, everything goes through readProc.
    std::unique_ptr<TIFF, TiffClose> tiff(
        TIFFClientOpenExt("memory", "rm", &source, readProc, writeProc, seekProc, closeProc,
                          sizeProc, mapProc, unmapProc, openOptions.get()));
    // A failed open reports libtiff's error or, if it logged none, that the bytes are no TIFF.
    if (!tiff) return decodeFailure(failureText(source, PlatformText::ImageNotTiff));

    char message[1024] = {};
    // TIFFRGBAImageOK tells whether the first page can be converted to RGBA; when it cannot,
    // message says why.
    if (!TIFFRGBAImageOK(tiff.get(), message))
        return decodeFailure(std::string("TIFF: ") + message);
    TIFFRGBAImage reader{};
    if (!TIFFRGBAImageBegin(&reader, tiff.get(), 0, message))
        return decodeFailure(std::string("TIFF: ") + message);
    // Declared after tiff, so it is destroyed first: TIFFRGBAImageEnd runs before TIFFClose.
    RgbaImageEnd end{&reader};
    // The size limit is checked before the width by height raster below is allocated.
    if (!sizeAllowed(reader.width, reader.height))
        return decodeFailure(tooLargeText(reader.width, reader.height));

    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &orientation);
    // A tag value out of range, or a caller that asks for no turning, counts as 1, which leaves
    // the image as stored.
    if (!options.applyOrientation || orientation < 1 || orientation > 8) orientation = 1;
    // Read the rows as stored; turning them upright is done below for every orientation alike.
    reader.orientation = ORIENTATION_TOPLEFT;
    reader.req_orientation = ORIENTATION_TOPLEFT;

    const int width = static_cast<int>(reader.width);
    const int height = static_cast<int>(reader.height);
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    if (!TIFFRGBAImageGet(&reader, raster.data(), reader.width, reader.height))
        return decodeFailure(failureText(source, PlatformText::ImagePixelsCannotBeRead));

    RgbaImage stored(width, height);
    std::uint8_t* out = stored.data();
    for (const std::uint32_t packed : raster) {
        const unsigned a = TIFFGetA(packed);
        unsigned r = TIFFGetR(packed), g = TIFFGetG(packed), b = TIFFGetB(packed);
        // Undoes the premultiplication with rounding and a clamp at 255: r = 64 at a = 128 gives
        // (16320 + 64) / 128 = 128. Opaque pixels need no division and fully transparent ones
        // allow none, so both keep their values.
        if (a != 255 && a != 0) { // libtiff hands alpha over premultiplied
            r = std::min(255u, (r * 255 + a / 2) / a);
            g = std::min(255u, (g * 255 + a / 2) / a);
            b = std::min(255u, (b * 255 + a / 2) / a);
        }
        out[0] = static_cast<std::uint8_t>(r);
        out[1] = static_cast<std::uint8_t>(g);
        out[2] = static_cast<std::uint8_t>(b);
        out[3] = static_cast<std::uint8_t>(a);
        out += 4;
    }
    raster = {};

    std::uint16_t bitsPerSample = 1, samplesPerPixel = 1;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel);

    DecodedImage decoded;
    decoded.format = ImageFormat::Tiff;
    // Bits per pixel as stored, not as decoded: 8-bit RGB gives 8 × 3 = 24, and a file without
    // either tag gives the defaults' 1 × 1 = 1.
    decoded.bitDepth = bitsPerSample * samplesPerPixel;
    // The orientation actually applied, so 1 when turning is off or the tag was out of range.
    decoded.orientation = orientation;
    decoded.image = applyOrientation(std::move(stored), orientation);
    // Taken after applyOrientation, so it describes the image as returned.
    decoded.sourceSize = decoded.image.size();
    return {std::move(decoded), {}};
}

} // namespace platform::imaging_detail
