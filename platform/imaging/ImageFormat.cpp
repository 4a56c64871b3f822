/*
 * Names a picture format either from fixed byte patterns in a buffer or from a file extension, and
 * gives each format a short upper-case name. formatFromSignature tests the patterns in a fixed
 * order and returns the first match. ICO and PCX, whose headers have no distinctive magic, come
 * last and also check header fields. formatFromExtension strips a dot, upper-cases the rest and
 * looks it up in a table. DIB and TGA can come only from an extension, since no signature yields
 * them.
 */
#include "platform/imaging/ImageFormat.h"

#include "platform/text/Text.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace platform {
namespace {

// Shorter buffers never match, so memcmp never reads past the end: five bytes can never match the
// eight-byte PNG pattern.
bool startsWith(std::span<const std::uint8_t> bytes, std::size_t offset, std::string_view magic) {
    return bytes.size() >= offset + magic.size() &&
           std::memcmp(bytes.data() + offset, magic.data(), magic.size()) == 0;
}

} // namespace

ImageFormat formatFromSignature(std::span<const std::uint8_t> bytes) {
    using namespace std::string_view_literals;
    // The sv literals keep embedded zero bytes, so "II*\0" compares all four bytes instead of
    // stopping at the zero.
    if (startsWith(bytes, 0, "\xFF\xD8\xFF"sv)) return ImageFormat::Jpeg;
    if (startsWith(bytes, 0, "\x89PNG\r\n\x1A\n"sv)) return ImageFormat::Png;
    if (startsWith(bytes, 0, "GIF87a"sv) || startsWith(bytes, 0, "GIF89a"sv))
        return ImageFormat::Gif;
    if (startsWith(bytes, 0, "II*\0"sv) || startsWith(bytes, 0, "MM\0*"sv))
        return ImageFormat::Tiff;
    if (startsWith(bytes, 0, "BM"sv)) return ImageFormat::Bmp;
    if (startsWith(bytes, 0, "8BPS"sv)) return ImageFormat::Psd;
    if (startsWith(bytes, 0, "\xD7\xCD\xC6\x9A"sv)) return ImageFormat::Wmf; // placeable metafile
    // The PCD pattern lies at offset 2048, so a buffer shorter than 2055 bytes never reports PCD.
    if (startsWith(bytes, 2048, "PCD_IPI"sv)) return ImageFormat::Pcd;
    // Icons: reserved 0, type 1, at least one image.
    if (startsWith(bytes, 0, "\0\0\1\0"sv) && bytes.size() >= 6 && (bytes[4] | bytes[5]) != 0)
        return ImageFormat::Ico;
    // ZSoft PCX: manufacturer 10, version 0 to 5, encoding 1.
    if (bytes.size() >= 128 && bytes[0] == 0x0A && bytes[1] <= 5 && bytes[2] == 1)
        return ImageFormat::Pcx;
    // Unknown lets decodeImageBytes fall back to the caller's hint.
    return ImageFormat::Unknown;
}

ImageFormat formatFromExtension(std::string_view extension) {
    // Dropping one leading dot makes ".jpg" and "jpg" give the same format.
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    const std::string upper = toUpperForCompare(extension);
    struct Entry {
        std::string_view extension;
        ImageFormat format;
    };
    // Several spellings can map to one format, as JPG, JPEG and JPE all give Jpeg.
    static constexpr Entry kEntries[] = {
        {"JPG", ImageFormat::Jpeg},  {"JPEG", ImageFormat::Jpeg}, {"JPE", ImageFormat::Jpeg},
        {"PNG", ImageFormat::Png},   {"GIF", ImageFormat::Gif},   {"TIF", ImageFormat::Tiff},
        {"TIFF", ImageFormat::Tiff}, {"BMP", ImageFormat::Bmp},   {"DIB", ImageFormat::Dib},
        {"ICO", ImageFormat::Ico},   {"PCX", ImageFormat::Pcx},   {"PCD", ImageFormat::Pcd},
        {"PSD", ImageFormat::Psd},   {"TGA", ImageFormat::Tga},   {"WMF", ImageFormat::Wmf},
    };
    const auto it = std::find_if(std::begin(kEntries), std::end(kEntries),
                                 [&](const Entry& e) { return e.extension == upper; });
    // An empty or unlisted extension gives Unknown.
    return it == std::end(kEntries) ? ImageFormat::Unknown : it->format;
}

std::string_view formatName(ImageFormat format) {
    switch (format) {
    case ImageFormat::Jpeg:
        return "JPEG";
    case ImageFormat::Png:
        return "PNG";
    case ImageFormat::Gif:
        return "GIF";
    case ImageFormat::Tiff:
        return "TIFF";
    case ImageFormat::Bmp:
        return "BMP";
    case ImageFormat::Dib:
        return "DIB";
    case ImageFormat::Ico:
        return "ICO";
    case ImageFormat::Pcx:
        return "PCX";
    case ImageFormat::Pcd:
        return "PCD";
    case ImageFormat::Psd:
        return "PSD";
    case ImageFormat::Tga:
        return "TGA";
    case ImageFormat::Wmf:
        return "WMF";
    case ImageFormat::Unknown:
        break;
    }
    // Reached for Unknown and for any value outside the listed cases.
    return "unknown";
}

} // namespace platform
