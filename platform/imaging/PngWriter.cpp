/*
 * Encodes an RgbaImage as an 8-bit RGBA PNG with libpng's simplified API and then writes the bytes
 * with writeFileAtomically. An empty picture is refused, and the error is set to a platform text.
 */
#include "platform/imaging/PngWriter.h"

#include "platform/file/AtomicFile.h"
#include "platform/text/PlatformTexts.h"

#include <png.h>

namespace platform {

bool writePng(const RgbaImage& image, const std::filesystem::path& path, std::string* error) {
    if (image.empty()) {
        if (error) *error = platformText(PlatformText::ImagePictureEmpty);
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());
    png.format = PNG_FORMAT_RGBA;
    // With a null buffer, the first call only measures: libpng puts an upper bound for the encoded
    // length into size. A row stride of 0 lets libpng take width times 4 as the stride.
    png_alloc_size_t size = 0;
    // Into memory first, then written atomically like every other file of the programs.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.data(), 0, nullptr)) {
        if (error) *error = png.message;
        return false;
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.data(), 0, nullptr)) {
        if (error) *error = png.message;
        return false;
    }
    // The second call stores the real length in size, which may be below the first estimate, so
    // the string is cut down to it.
    bytes.resize(size);
    return writeFileAtomically(path, bytes, error);
}

} // namespace platform
