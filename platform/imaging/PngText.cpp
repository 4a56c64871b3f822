#include "platform/imaging/PngText.h"

#include "platform/imaging/ImageDecoder.h"
#include "platform/text/PlatformTexts.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <new>
#include <png.h>
#include <string_view>
#include <utility>

namespace platform {
namespace {

struct PngErrorState {
    std::jmp_buf jump;
    std::string message;
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    state->message = message ? message : platformText(PlatformText::ImagePngError);
    std::longjmp(state->jump, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

struct MemoryReader {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

void readFromMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (reader->bytes.size() - reader->offset < length)
        png_error(png, platformText(PlatformText::ImageEndsEarly).data());
    std::memcpy(data, reader->bytes.data() + reader->offset, length);
    reader->offset += length;
}

// Where the chunks of a PNG in memory lie, from their length fields alone.
struct ChunkLayout {
    // A chunk before the picture data claims more bytes than the file has left. libpng would
    // first allocate that much (up to 2 GB for a few hundred bytes) and then find the end.
    bool cutShort = false;
    std::size_t firstData = 0;                             // the first IDAT; 0 when none
    std::vector<std::pair<std::size_t, std::size_t>> late; // text chunks after it: offset, size
};

ChunkLayout chunkLayout(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kSignature = 8;
    constexpr std::size_t kFrame = 12; // length, type and checksum around the data
    ChunkLayout layout;
    std::size_t offset = kSignature;
    while (bytes.size() - offset >= kFrame) {
        const std::uint8_t* at = bytes.data() + offset;
        const std::uint32_t length = (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
                                     (std::uint32_t{at[2]} << 8) | std::uint32_t{at[3]};
        if (length > bytes.size() - offset - kFrame) {
            // After the picture data libpng reads nothing more: such a tail does no harm.
            layout.cutShort = layout.firstData == 0;
            break;
        }
        const std::string_view type(reinterpret_cast<const char*>(at + 4), 4);
        if (type == "IDAT" && layout.firstData == 0)
            layout.firstData = offset;
        else if (layout.firstData != 0 && (type == "tEXt" || type == "zTXt" || type == "iTXt"))
            layout.late.emplace_back(offset, kFrame + length);
        if (type == "IEND") break;
        offset += kFrame + length;
    }
    return layout;
}

// Other writers (ImageMagick among them) put their text chunks after the picture data, where
// the PNG rules allow them too. Such chunks move in front of the first IDAT, each whole with
// its checksum, so that their texts are still read before the pixels are.
std::string textsMovedForward(std::span<const std::uint8_t> bytes, const ChunkLayout& layout) {
    const auto part = [&](std::size_t from, std::size_t size) {
        return std::string_view(reinterpret_cast<const char*>(bytes.data()) + from, size);
    };
    std::string moved;
    moved.reserve(bytes.size());
    moved += part(0, layout.firstData);
    for (const auto& [from, size] : layout.late)
        moved += part(from, size);
    std::size_t rest = layout.firstData;
    for (const auto& [from, size] : layout.late) {
        moved += part(rest, from - rest);
        rest = from + size;
    }
    moved += part(rest, bytes.size() - rest);
    return moved;
}

bool opaque(const RgbaImage& image) {
    const std::uint8_t* p = image.data();
    for (std::size_t i = 3; i < image.byteCount(); i += 4)
        if (p[i] != 255) return false;
    return true;
}

struct CompressorFree {
    void operator()(libdeflate_compressor* compressor) const {
        libdeflate_free_compressor(compressor);
    }
};

// One compressor per thread and level (it is not shared safely), kept for the thread's life.
libdeflate_compressor* threadCompressor(int level) {
    thread_local std::array<std::unique_ptr<libdeflate_compressor, CompressorFree>, 13> compressors;
    auto& compressor = compressors[static_cast<std::size_t>(level)];
    if (!compressor) compressor.reset(libdeflate_alloc_compressor(level));
    return compressor.get();
}

void appendWord(std::string& out, std::uint32_t value) {
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    out.append(bytes, 4);
}

// A chunk: its length, type, data and the CRC of type and data.
void appendChunk(std::string& out, const char* type, const std::uint8_t* data, std::size_t size) {
    appendWord(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.append(type, 4);
    if (size) out.append(reinterpret_cast<const char*>(data), size);
    appendWord(out, static_cast<std::uint32_t>(libdeflate_crc32(0, out.data() + start, size + 4)));
}

// A keyword as PNG allows it (and libpng writes it): 1 to 79 printable Latin-1 characters,
// no space at either end and no two in a row.
bool validKeyword(std::string_view key) {
    if (key.empty() || key.size() > 79 || key.front() == ' ' || key.back() == ' ') return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        if ((c < 32 || c > 126) && c < 161) return false;
        if (c == ' ' && key[i + 1] == ' ') return false;
    }
    return true;
}

// The whole file at once: the rows filtered with Sub (one cheap filter costs less time than
// trying all five on small thumbnails) and compressed with libdeflate, several times quicker
// than zlib at the same size; the texts before the picture data, where other programs look.
std::optional<std::string> writePng(const RgbaImage& image, const std::vector<PngText>& texts,
                                    int level) {
    const bool rgb = opaque(image);
    const std::size_t pixel = rgb ? 3 : 4;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width()) * pixel;
    std::vector<std::uint8_t> filtered((rowBytes + 1) * static_cast<std::size_t>(image.height()));
    std::uint8_t* out = filtered.data();
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* in = image.row(y);
        *out++ = 1; // Sub: each byte less the same channel of the pixel before it
        std::uint8_t before[4] = {0, 0, 0, 0};
        for (int x = 0; x < image.width(); ++x, in += 4)
            for (std::size_t c = 0; c < pixel; ++c) {
                *out++ = static_cast<std::uint8_t>(in[c] - before[c]);
                before[c] = in[c];
            }
    }
    libdeflate_compressor* compressor = threadCompressor(std::clamp(level, 0, 12));
    if (!compressor) return std::nullopt;
    std::vector<std::uint8_t> packed(libdeflate_zlib_compress_bound(compressor, filtered.size()));
    const std::size_t packedSize = libdeflate_zlib_compress(
        compressor, filtered.data(), filtered.size(), packed.data(), packed.size());
    if (packedSize == 0) return std::nullopt;

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::uint8_t header[13];
    const auto put = [](std::uint8_t* at, std::uint32_t value) {
        at[0] = static_cast<std::uint8_t>(value >> 24);
        at[1] = static_cast<std::uint8_t>(value >> 16);
        at[2] = static_cast<std::uint8_t>(value >> 8);
        at[3] = static_cast<std::uint8_t>(value);
    };
    put(header, static_cast<std::uint32_t>(image.width()));
    put(header + 4, static_cast<std::uint32_t>(image.height()));
    header[8] = 8;                            // bits per channel
    header[9] = rgb ? 2 : 6;                  // RGB or RGBA
    header[10] = header[11] = header[12] = 0; // deflate, adaptive filters, not interlaced
    appendChunk(png, "IHDR", header, sizeof header);
    for (const PngText& text : texts) {
        if (!validKeyword(text.key)) continue;
        std::string chunk = text.key;
        chunk += '\0';
        chunk += text.value;
        appendChunk(png, "tEXt", reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size());
    }
    // Picture data in chunks of at most 1 MiB, far below the format's limit.
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    for (std::size_t at = 0; at < packedSize; at += kChunk)
        appendChunk(png, "IDAT", packed.data() + at, std::min(kChunk, packedSize - at));
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}

struct ReadJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngErrorState error;
    MemoryReader reader;
    std::vector<png_bytep> rows;
    bool refused = false;
    ~ReadJob() { png_destroy_read_struct(&png, &info, nullptr); }
};

bool runRead(ReadJob& job, PngWithTexts& out,
             const std::function<bool(const std::vector<PngText>&)>& accept, int maxSide) {
    if (setjmp(job.error.jump)) return false;
    png_set_read_fn(job.png, &job.reader, readFromMemory);
    png_read_info(job.png, job.info);
    png_textp chunks = nullptr;
    int count = 0;
    png_get_text(job.png, job.info, &chunks, &count);
    for (int i = 0; i < count; ++i) {
        // libpng gives the length of an iTXt chunk's (UTF-8) text in itxt_length and leaves
        // text_length 0; tEXt and zTXt use text_length.
        const bool international = chunks[i].compression > 0;
        const std::size_t length = international ? chunks[i].itxt_length : chunks[i].text_length;
        out.texts.push_back({chunks[i].key ? chunks[i].key : "",
                             chunks[i].text ? std::string(chunks[i].text, length) : std::string()});
    }
    if (accept && !accept(out.texts)) {
        job.refused = true;
        return false;
    }
    const png_uint_32 width = png_get_image_width(job.png, job.info);
    const png_uint_32 height = png_get_image_height(job.png, job.info);
    if (static_cast<std::int64_t>(width) * height > kMaxDecodedPixels || width == 0 || height == 0)
        return false;
    if (maxSide > 0 &&
        (width > static_cast<png_uint_32>(maxSide) || height > static_cast<png_uint_32>(maxSide)))
        return false;
    // Everything to 8-bit RGBA.
    png_set_expand(job.png);
    png_set_strip_16(job.png);
    png_set_gray_to_rgb(job.png);
    png_set_add_alpha(job.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(job.png);
    png_read_update_info(job.png, job.info);
    if (png_get_rowbytes(job.png, job.info) != static_cast<std::size_t>(width) * 4) return false;
    out.image = RgbaImage(static_cast<int>(width), static_cast<int>(height));
    job.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        job.rows[y] = out.image.row(static_cast<int>(y));
    png_read_image(job.png, job.rows.data());
    return true;
}

// Cached thumbnails are nearly always 8-bit RGB or RGBA, not interlaced, with their texts as
// tEXt chunks: those are read here without libpng, with one whole-buffer inflate of the picture
// data (libdeflate) and the row filters undone in place, which gives the same pixels as libpng
// in a fraction of its time. Anything else, and any file this reader finds a fault in (a
// checksum, a short or long inflate, an unknown filter), goes to libpng, whose verdict stands.
enum class Quick { NotTaken, Refused, Decoded };

std::uint32_t bigEndian32(const std::uint8_t* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
           (std::uint32_t{at[2]} << 8) | std::uint32_t{at[3]};
}

struct DecompressorFree {
    void operator()(libdeflate_decompressor* decompressor) const {
        libdeflate_free_decompressor(decompressor);
    }
};

// One decompressor per thread (it is not shared safely), kept for the thread's life.
libdeflate_decompressor* threadDecompressor() {
    thread_local const std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

std::uint8_t paethPredictor(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<std::uint8_t>(left);
    return static_cast<std::uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// Undoes the row filters in place. Each row is its filter type and rowBytes bytes; pixel is
// the bytes of one pixel. False for a filter type that does not exist.
bool unfilterRows(std::uint8_t* data, std::size_t rowBytes, std::size_t rows, std::size_t pixel) {
    const std::uint8_t* above = nullptr; // the row above, already unfiltered
    for (std::size_t y = 0; y < rows; ++y) {
        std::uint8_t* row = data + y * (rowBytes + 1);
        std::uint8_t* line = row + 1;
        const auto add = [line](std::size_t i, int value) {
            line[i] = static_cast<std::uint8_t>(line[i] + value);
        };
        switch (row[0]) {
        case 0:
            break;
        case 1: // Sub
            for (std::size_t i = pixel; i < rowBytes; ++i)
                add(i, line[i - pixel]);
            break;
        case 2: // Up
            if (above)
                for (std::size_t i = 0; i < rowBytes; ++i)
                    add(i, above[i]);
            break;
        case 3: // Average
            for (std::size_t i = 0; i < rowBytes; ++i)
                add(i, ((i >= pixel ? line[i - pixel] : 0) + (above ? above[i] : 0)) / 2);
            break;
        case 4: // Paeth
            for (std::size_t i = 0; i < rowBytes; ++i) {
                const int left = i >= pixel ? line[i - pixel] : 0;
                const int up = above ? above[i] : 0;
                const int upLeft = above && i >= pixel ? above[i - pixel] : 0;
                add(i, paethPredictor(left, up, upLeft));
            }
            break;
        default:
            return false;
        }
        above = line;
    }
    return true;
}

Quick quickDecode(std::span<const std::uint8_t> bytes,
                  const std::function<bool(const std::vector<PngText>&)>& accept, int maxSide,
                  PngWithTexts& out) {
    constexpr std::size_t kFrame = 12; // length, type and checksum around the data
    std::size_t offset = 8;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t channels = 0;
    bool dataEnded = false;
    bool ended = false;
    std::vector<std::span<const std::uint8_t>> data;
    std::size_t dataSize = 0;
    std::vector<PngText> texts;
    while (!ended && bytes.size() - offset >= kFrame) {
        const std::uint8_t* at = bytes.data() + offset;
        const std::uint32_t length = bigEndian32(at);
        if (length > bytes.size() - offset - kFrame) return Quick::NotTaken;
        const std::string_view type(reinterpret_cast<const char*>(at + 4), 4);
        const std::uint8_t* body = at + 8;
        if (bigEndian32(body + length) != libdeflate_crc32(0, at + 4, std::size_t{length} + 4))
            return Quick::NotTaken;
        if (channels == 0) {
            if (type != "IHDR" || length != 13) return Quick::NotTaken;
            width = bigEndian32(body);
            height = bigEndian32(body + 4);
            const bool plain = body[8] == 8 && (body[9] == 2 || body[9] == 6) && body[10] == 0 &&
                               body[11] == 0 && body[12] == 0;
            if (!plain) return Quick::NotTaken;
            channels = body[9] == 2 ? 3 : 4;
        } else if (type == "IDAT") {
            if (dataEnded) return Quick::NotTaken; // picture data must be one run of chunks
            data.emplace_back(body, length);
            dataSize += length;
        } else if (type == "tEXt") {
            const auto* zero = static_cast<const std::uint8_t*>(std::memchr(body, 0, length));
            if (!zero || zero == body || zero - body > 79) return Quick::NotTaken;
            const auto* text = reinterpret_cast<const char*>(body);
            const auto keyLength = static_cast<std::size_t>(zero - body);
            texts.push_back({std::string(text, keyLength),
                             std::string(text + keyLength + 1, length - keyLength - 1)});
        } else if (type == "IEND") {
            ended = true;
        } else if (type == "PLTE" || type == "tRNS" || type == "zTXt" || type == "iTXt" ||
                   (type[0] & 0x20) == 0) {
            // A palette or transparency changes the pixels, compressed texts need their own
            // reading, and an unknown critical chunk is libpng's to judge.
            return Quick::NotTaken;
        }
        if (!data.empty() && type != "IDAT") dataEnded = true;
        offset += kFrame + length;
    }
    if (!ended || data.empty()) return Quick::NotTaken;

    out.texts = std::move(texts);
    if (accept && !accept(out.texts)) return Quick::Refused;
    if (width == 0 || height == 0 || static_cast<std::int64_t>(width) * height > kMaxDecodedPixels)
        return Quick::Refused;
    if (maxSide > 0 && (width > static_cast<std::uint32_t>(maxSide) ||
                        height > static_cast<std::uint32_t>(maxSide)))
        return Quick::Refused;

    std::vector<std::uint8_t> joined;
    std::span<const std::uint8_t> compressed = data.front();
    if (data.size() > 1) {
        joined.reserve(dataSize);
        for (const auto& part : data)
            joined.insert(joined.end(), part.begin(), part.end());
        compressed = joined;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
    // Left uninitialised: the inflate fills every byte or fails.
    const std::size_t rawSize = (rowBytes + 1) * height;
    const std::unique_ptr<std::uint8_t[]> raw(new std::uint8_t[rawSize]);
    libdeflate_decompressor* decompressor = threadDecompressor();
    // Without an actual-size answer libdeflate insists on exactly the expected size.
    if (!decompressor ||
        libdeflate_zlib_decompress(decompressor, compressed.data(), compressed.size(), raw.get(),
                                   rawSize, nullptr) != LIBDEFLATE_SUCCESS ||
        !unfilterRows(raw.get(), rowBytes, height, channels))
        return Quick::NotTaken;

    out.image = RgbaImage(static_cast<int>(width), static_cast<int>(height));
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* in = raw.get() + y * (rowBytes + 1) + 1;
        std::uint8_t* pixels = out.image.row(static_cast<int>(y));
        if (channels == 4) {
            std::memcpy(pixels, in, rowBytes);
            continue;
        }
        for (std::uint32_t x = 0; x < width; ++x, in += 3, pixels += 4) {
            pixels[0] = in[0];
            pixels[1] = in[1];
            pixels[2] = in[2];
            pixels[3] = 0xFF;
        }
    }
    return Quick::Decoded;
}

} // namespace

std::optional<std::string> encodePngWithTexts(const RgbaImage& image,
                                              const std::vector<PngText>& texts, int zlibLevel,
                                              std::string* error) {
    if (image.empty()) {
        if (error) *error = platformText(PlatformText::ImagePictureEmpty);
        return std::nullopt;
    }
    try {
        std::optional<std::string> png = writePng(image, texts, zlibLevel);
        if (!png && error) *error = platformText(PlatformText::ImageOutOfMemory);
        return png;
    } catch (const std::bad_alloc&) {
        if (error) *error = platformText(PlatformText::ImageOutOfMemory);
        return std::nullopt;
    }
}

bool pngChunkClaimsPastTheEnd(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && chunkLayout(bytes).cutShort;
}

std::optional<PngWithTexts>
decodePngWithTexts(std::span<const std::uint8_t> bytes,
                   const std::function<bool(const std::vector<PngText>&)>& accept, int maxSide) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return std::nullopt;
    {
        PngWithTexts quick;
        switch (quickDecode(bytes, accept, maxSide, quick)) {
        case Quick::Decoded:
            return quick;
        case Quick::Refused:
            return std::nullopt;
        case Quick::NotTaken:
            break;
        }
    }
    const ChunkLayout layout = chunkLayout(bytes);
    if (layout.cutShort) return std::nullopt;
    const std::string moved =
        layout.late.empty() ? std::string() : textsMovedForward(bytes, layout);
    ReadJob job;
    job.reader.bytes =
        layout.late.empty()
            ? bytes
            : std::span(reinterpret_cast<const std::uint8_t*>(moved.data()), moved.size());
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job.error, onPngError, onPngWarning);
    if (job.png) job.info = png_create_info_struct(job.png);
    if (!job.png || !job.info) return std::nullopt;
    PngWithTexts out;
    if (!runRead(job, out, accept, maxSide)) return std::nullopt;
    return out;
}

} // namespace platform
