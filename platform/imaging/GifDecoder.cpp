// GIF through giflib: the first frame, placed on the logical screen, with its transparency.
#include "platform/imaging/FormatDecoders.h"
#include "platform/text/PlatformTexts.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <memory>
#include <vector>

namespace platform::imaging_detail {
namespace {

// position never passes bytes.size().
struct MemoryReader {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

// giflib's input function: copies up to `wanted` bytes, fewer at the end, and nothing for a
// negative request.
int readFromMemory(GifFileType* gif, GifByteType* out, int wanted) {
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const std::size_t left = reader->bytes.size() - reader->position;
    const std::size_t count =
        std::min<std::size_t>(left, static_cast<std::size_t>(std::max(wanted, 0)));
    std::memcpy(out, reader->bytes.data() + reader->position, count);
    reader->position += count;
    return static_cast<int>(count);
}

// Frees the decoder; the close error is ignored.
struct GifClose {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// Uses giflib's text for the code when it has one, else the generic cannot-read text.
std::string gifError(int code) {
    const char* text = GifErrorString(code);
    return std::string("GIF: ") +
           (text ? std::string(text) : std::string(platformText(PlatformText::ImageCannotBeRead)));
}

} // namespace

// Reads records up to the first image. Extensions before it are read only for a transparent index;
// a later control block replaces an earlier one.
DecodeResult decodeGif(std::span<const std::uint8_t> bytes, const DecodeOptions&) {
    MemoryReader reader{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifClose> gif(DGifOpen(&reader, readFromMemory, &error));
    if (!gif) return decodeFailure(gifError(error));

    // -1 matches no palette index.
    int transparent = -1;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            return decodeFailure(gifError(gif->Error));
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return decodeFailure(gifError(gif->Error));
            // Graphic control block: length 4, flags, delay (2 bytes), transparent index.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 && (block[1] & 1))
                transparent = block[4];
            // Remaining sub-blocks must be read before the next record can be.
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return decodeFailure(gifError(gif->Error));
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;

        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return decodeFailure(gifError(gif->Error));
        const GifImageDesc& frame = gif->Image;
        const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
        if (!colours || frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0)
            return decodeFailure("GIF: " +
                                 std::string(platformText(PlatformText::ImageFirstFrameNotShown)));
        // The canvas grows when the frame reaches past the logical screen, so the whole frame is
        // kept.
        const int canvasWidth = std::max(gif->SWidth, frame.Left + frame.Width);
        const int canvasHeight = std::max(gif->SHeight, frame.Top + frame.Height);
        if (!sizeAllowed(canvasWidth, canvasHeight))
            return decodeFailure(tooLargeText(canvasWidth, canvasHeight));

        DecodedImage out;
        out.format = ImageFormat::Gif;
        out.bitDepth = colours->BitsPerPixel;
        // Starts fully transparent, so area outside the frame and transparent pixels stay clear.
        out.image = RgbaImage(canvasWidth, canvasHeight, Rgba{0, 0, 0, 0});
        out.sourceSize = out.image.size();
        std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
        auto readRow = [&](int y) {
            if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR) return false;
            std::uint8_t* target =
                out.image.row(frame.Top + y) + static_cast<std::size_t>(frame.Left) * 4;
            for (int x = 0; x < frame.Width; ++x, target += 4) {
                const int index = line[static_cast<std::size_t>(x)];
                // An index outside the colour map is left transparent as well.
                if (index == transparent || index >= colours->ColorCount) continue;
                const GifColorType& c = colours->Colors[index];
                target[0] = c.Red;
                target[1] = c.Green;
                target[2] = c.Blue;
                target[3] = 255;
            }
            return true;
        };
        // Interlaced rows arrive as 0,8,16…, then 4,12…, then 2,6…, then 1,3…; readRow places each
        // one at its real row.
        if (frame.Interlace) {
            static constexpr int kStart[] = {0, 4, 2, 1};
            static constexpr int kStep[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = kStart[pass]; y < frame.Height; y += kStep[pass])
                    if (!readRow(y)) return decodeFailure(gifError(gif->Error));
        } else {
            for (int y = 0; y < frame.Height; ++y)
                if (!readRow(y)) return decodeFailure(gifError(gif->Error));
        }
        // Returns after the first frame; later frames are not read.
        return {std::move(out), {}};
    } while (record != TERMINATE_RECORD_TYPE);
    // The stream ended without any image.
    return decodeFailure("GIF: " + std::string(platformText(PlatformText::ImageNoPicture)));
}

} // namespace platform::imaging_detail
