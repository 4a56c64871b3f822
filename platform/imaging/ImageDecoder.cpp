/*
 * Turns a byte buffer or a regular file into a decoded picture, picking the decoder from the
 * bytes' signature and falling back to the caller's hint. decodeImageFile reads the file with a
 * size cap and fills an unset hint from the extension, then hands the bytes to decodeImageBytes.
 * JPEG, PNG, GIF and TIFF go to their own decoders, any other format to decodeWithMagick. Running
 * out of memory in a decoder becomes a failure result instead of an exception.
 */
#include "platform/imaging/ImageDecoder.h"

#include "platform/file/AtomicFile.h"
#include "platform/imaging/FormatDecoders.h"
#include "platform/text/PlatformTexts.h"

#include <new>

namespace platform {

namespace imaging_detail {

std::string tooLargeText(std::int64_t width, std::int64_t height) {
    return platformTextWith(PlatformText::ImageTooLarge,
                            {std::to_string(width), std::to_string(height)});
}

} // namespace imaging_detail

DecodeResult decodeImageBytes(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    using namespace imaging_detail;
    ImageFormat format = formatFromSignature(bytes);
    // A recognised signature always wins; the hint decides only for bytes that carry none.
    if (format == ImageFormat::Unknown) format = options.formatHint;
    try {
        switch (format) {
        case ImageFormat::Jpeg:
            return decodeJpeg(bytes, options);
        case ImageFormat::Png:
            return decodePng(bytes, options);
        case ImageFormat::Gif:
            return decodeGif(bytes, options);
        case ImageFormat::Tiff:
            return decodeTiff(bytes, options);
        case ImageFormat::Unknown:
            // An empty buffer gets its own message, apart from bytes that no signature or hint
            // explains.
            return decodeFailure(std::string(platformText(
                bytes.empty() ? PlatformText::ImageFileEmpty : PlatformText::ImageFormatUnknown)));
        default:
            return decodeWithMagick(bytes, format, options);
        }
    } catch (const std::bad_alloc&) {
        return decodeFailure(std::string(platformText(PlatformText::ImageNoMemory)));
    }
}

DecodeResult decodeImageFile(const std::filesystem::path& path, DecodeOptions options) {
    std::string error;
    const std::optional<std::string> bytes = readRegularFile(path, kMaxImageFileBytes, &error);
    // readRegularFile may fail without saying why; the generic cannot-be-read text fills that gap.
    if (!bytes)
        return imaging_detail::decodeFailure(
            error.empty() ? std::string(platformText(PlatformText::ImageCannotBeRead)) : error);
    // options is a copy, so filling the hint here leaves the caller's options untouched.
    if (options.formatHint == ImageFormat::Unknown)
        options.formatHint = formatFromExtension(path.extension().string());
    return decodeImageBytes({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()},
                            options);
}

} // namespace platform
