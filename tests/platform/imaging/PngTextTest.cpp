/*
 * Tests PNG reading and writing with texts. Files are built byte by byte by PngBuilder, with their
 * rows filtered by hand in `filtered`. They are read by decodePngWithTexts and compared pixel by
 * pixel with the unfiltered rows, and damaged variants are checked only for whether they read at
 * all. In the other direction, encodePngWithTexts output is read back by libpng with every
 * checksum error fatal, and again by the reader under test. Chunks go out in the order they are
 * called, so a test chooses where texts stand relative to the picture data.
 */
#include "platform/imaging/PngText.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>
#include <zlib.h>

using namespace platform;

namespace {

// A PNG put together byte by byte, so that each row filter and chunk order can be chosen.
class PngBuilder {
public:
    // The length field counts only the body, and the CRC covers type and body but not the length,
    // hence the skip of 4 bytes. For IEND the body is empty: length 0, CRC over the four type
    // letters.
    void chunk(const std::string& type, const std::string& body) {
        std::string framed = bigEndian(static_cast<std::uint32_t>(body.size())) + type + body;
        const auto crc =
            static_cast<std::uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(framed.data() + 4),
                                               static_cast<uInt>(framed.size() - 4)));
        bytes_ += framed + bigEndian(crc);
    }
    // The IHDR body is 13 bytes: width, height, bit depth, colour type, compression 0, filter 0,
    // interlace. The colour types used here are 0 grey, 2 RGB and 6 RGBA.
    void header(int width, int height, int depth, int colour, int interlace = 0) {
        chunk("IHDR", bigEndian(static_cast<std::uint32_t>(width)) +
                          bigEndian(static_cast<std::uint32_t>(height)) +
                          std::string{static_cast<char>(depth), static_cast<char>(colour), 0, 0,
                                      static_cast<char>(interlace)});
    }
    // The picture data zlib-compressed, in pieces of at most `piece` bytes.
    void data(const std::string& raw, std::size_t piece = 1u << 20) {
        // compressBound is the worst case; compress2 writes the real compressed length back into
        // `size`, which the resize then keeps.
        uLongf size = ::compressBound(static_cast<uLong>(raw.size()));
        std::string compressed(size, '\0');
        ::compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                    reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 6);
        compressed.resize(size);
        // With piece 7 a 30-byte stream becomes IDATs of 7, 7, 7, 7 and 2 bytes, which a reader
        // must join into one zlib stream.
        for (std::size_t at = 0; at < compressed.size(); at += piece)
            chunk("IDAT", compressed.substr(at, piece));
    }
    void text(const std::string& key, const std::string& value) {
        // A tEXt body is the key, one NUL, then the value with no terminator.
        chunk("tEXt", key + '\0' + value);
    }
    void end() { chunk("IEND", ""); }
    std::string& bytes() { return bytes_; }

    // Most significant byte first, as PNG stores every length and size: 13 becomes 00 00 00 0D.
    static std::string bigEndian(std::uint32_t value) {
        return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                static_cast<char>(value >> 8), static_cast<char>(value)};
    }

private:
    // Every file starts with the eight signature bytes; chunks are appended after them.
    std::string bytes_{"\x89PNG\r\n\x1a\n", 8};
};

// Picks the neighbour nearest to a + b - c, ties going to a, then b. With a=10, b=20, c=15: p=15,
// pa=5, pb=5, pc=0, so c.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The rows of pixels (each `channels` bytes) with row y filtered by filterOf(y).
std::string filtered(const std::vector<std::string>& rows, int channels, int (*filterOf)(int)) {
    std::string out;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        // Each filtered row is preceded by one byte naming its filter.
        const int type = filterOf(static_cast<int>(y));
        const std::string& row = rows[y];
        out += static_cast<char>(type);
        for (std::size_t i = 0; i < row.size(); ++i) {
            const int x = static_cast<unsigned char>(row[i]);
            // a is the same channel one pixel to the left, b the byte above, c the one above-left;
            // each is 0 off the picture's left or top edge, as PNG defines.
            const int a = i >= static_cast<std::size_t>(channels)
                              ? static_cast<unsigned char>(row[i - channels])
                              : 0;
            const int b = y > 0 ? static_cast<unsigned char>(rows[y - 1][i]) : 0;
            const int c = y > 0 && i >= static_cast<std::size_t>(channels)
                              ? static_cast<unsigned char>(rows[y - 1][i - channels])
                              : 0;
            // Average rounds down; type 0 and any other type predict 0, so the row goes out raw.
            const int predicted = type == 1   ? a
                                  : type == 2 ? b
                                  : type == 3 ? (a + b) / 2
                                  : type == 4 ? paeth(a, b, c)
                                              : 0;
            // The difference wraps modulo 256: x=5 with prediction 10 is stored as 251.
            out += static_cast<char>((x - predicted) & 0xFF);
        }
    }
    return out;
}

// Pixels with every channel different and steep changes, so that a wrong predictor shows.
std::vector<std::string> samplePixels(int width, int height, int channels) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        // The x*y term keeps neighbouring differences from being constant; pixel (1,1) channel 0
        // is 53+97+13 = 163.
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < channels; ++k)
                row += static_cast<char>((x * 53 + y * 97 + k * 71 + x * y * 13) & 0xFF);
        rows.push_back(row);
    }
    return rows;
}

Rgba expectedPixel(const std::vector<std::string>& rows, int channels, int x, int y) {
    const auto at = [&](int k) {
        return static_cast<std::uint8_t>(
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x * channels + k)]);
    };
    // Three-channel rows carry no alpha, and the decoder is expected to give 255.
    return {at(0), at(1), at(2), channels == 4 ? at(3) : std::uint8_t{255}};
}

// Accepts every set of texts, so the pixels are always decoded when the file is readable.
std::optional<PngWithTexts> decode(const std::string& bytes) {
    return decodePngWithTexts(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        [](const std::vector<PngText>&) { return true; });
}

} // namespace

TEST(PngRead, EveryRowFilterGivesThePixelsBack) {
    struct Case {
        const char* what;
        int channels;
        int (*filterOf)(int);
        std::size_t piece; // the picture data split into chunks of this size
    };
    // The last case starts with filter 2 on row 0, where the row above counts as zeros; piece
    // sizes 7 and 100 spread the data over many IDATs.
    const Case cases[] = {
        {"RGB none", 3, [](int) { return 0; }, 1u << 20},
        {"RGB sub", 3, [](int) { return 1; }, 1u << 20},
        {"RGB up", 3, [](int) { return 2; }, 1u << 20},
        {"RGB average", 3, [](int) { return 3; }, 1u << 20},
        {"RGB paeth", 3, [](int) { return 4; }, 1u << 20},
        {"RGBA each in turn", 4, [](int y) { return y % 5; }, 1u << 20},
        {"RGBA paeth in small chunks", 4, [](int) { return 4; }, 7},
        {"RGB each in turn, first row up", 3, [](int y) { return (y + 2) % 5; }, 100},
    };
    const int width = 13;
    const int height = 11;
    for (const Case& c : cases) {
        const std::vector<std::string> rows = samplePixels(width, height, c.channels);
        PngBuilder png;
        png.header(width, height, 8, c.channels == 3 ? 2 : 6);
        png.text("Thumb::URI", "file:///a.jpg");
        png.data(filtered(rows, c.channels, c.filterOf), c.piece);
        // The texts are expected back in file order, including the one found after the picture
        // data.
        png.text("Thumb::MTime", "12345"); // after the pixels, as some programs write it
        png.end();
        const std::optional<PngWithTexts> read = decode(png.bytes());
        ASSERT_TRUE(read) << c.what;
        ASSERT_EQ(read->image.size(), (PixelSize{width, height})) << c.what;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(read->image.pixel(x, y), expectedPixel(rows, c.channels, x, y))
                    << c.what << " at " << x << "," << y;
        EXPECT_EQ(read->texts, (std::vector<PngText>{{"Thumb::URI", "file:///a.jpg"},
                                                     {"Thumb::MTime", "12345"}}))
            << c.what;
    }
}

TEST(PngRead, DamagedOrUnusualFilesGetLibpngsVerdict) {
    const std::vector<std::string> rows = samplePixels(4, 3, 3);
    struct Case {
        const char* what;
        void (*damage)(PngBuilder&, const std::vector<std::string>&);
        bool readable;
    };
    const Case cases[] = {
        {"a checksum of the picture data is wrong",
         [](PngBuilder& png, const std::vector<std::string>& rows) {
             png.header(4, 3, 8, 2);
             png.data(filtered(rows, 3, [](int) { return 1; }));
             png.end();
             // IEND takes the last 12 bytes (length, type, CRC), so size - 13 is the last byte of
             // the IDAT's CRC.
             png.bytes()[png.bytes().size() - 13] ^= 0x55; // the IDAT's checksum
         },
         false},
        {"the data is shorter than the header says",
         [](PngBuilder& png, const std::vector<std::string>& rows) {
             // The header claims four rows; the data holds three.
             png.header(4, 4, 8, 2);
             png.data(filtered(rows, 3, [](int) { return 0; }));
             png.end();
         },
         false},
        {"an unknown row filter",
         [](PngBuilder& png, const std::vector<std::string>& rows) {
             png.header(4, 3, 8, 2);
             std::string raw = filtered(rows, 3, [](int) { return 0; });
             // raw[0] is the first row's filter byte; 9 lies outside the five defined filters.
             raw[0] = 9;
             png.data(raw);
             png.end();
         },
         false},
        {"grey pixels",
         [](PngBuilder& png, const std::vector<std::string>&) {
             png.header(2, 1, 8, 0);
             // One row: filter byte 0, then the two grey pixels.
             png.data(std::string("\0\x10\xF0", 3));
             png.end();
         },
         true},
        {"no end chunk",
         [](PngBuilder& png, const std::vector<std::string>& rows) {
             png.header(4, 3, 8, 2);
             // No IEND follows; the file is still expected to read.
             png.data(filtered(rows, 3, [](int) { return 2; }));
         },
         true},
    };
    for (const Case& c : cases) {
        PngBuilder png;
        c.damage(png, rows);
        EXPECT_EQ(decode(png.bytes()).has_value(), c.readable) << c.what;
    }
}

TEST(PngRead, ThePixelsAreNotDecodedWhenTheTextsAreRefusedOrThePictureIsTooLarge) {
    const std::vector<std::string> rows = samplePixels(6, 5, 4);
    PngBuilder png;
    png.header(6, 5, 8, 6);
    png.text("Thumb::URI", "file:///other.jpg");
    png.data(filtered(rows, 4, [](int) { return 4; }));
    png.end();
    const auto span =
        std::span(reinterpret_cast<const std::uint8_t*>(png.bytes().data()), png.bytes().size());
    std::vector<PngText> seen;
    // The callback sees the texts before any pixel is decoded; returning false makes the whole
    // call fail.
    EXPECT_FALSE(decodePngWithTexts(span, [&](const std::vector<PngText>& texts) {
        seen = texts;
        return false;
    }));
    EXPECT_EQ(seen, (std::vector<PngText>{{"Thumb::URI", "file:///other.jpg"}}));
    // With no callback, a third argument of 5 refuses this 6 x 5 picture while 6 accepts it.
    EXPECT_FALSE(decodePngWithTexts(span, nullptr, 5));
    EXPECT_TRUE(decodePngWithTexts(span, nullptr, 6));
}

namespace {

struct LibpngRead {
    // ok turns true only after the whole file and its end chunks are read; colourType stays -1 if
    // the header never is.
    bool ok = false;
    int colourType = -1;
    RgbaImage image;
    std::vector<PngText> texts;
};

struct LibpngReadState {
    std::jmp_buf jump;
};

// The file as libpng reads it, every checksum checked (a damaged text is an error, not a
// warning), the texts with png_get_text.
LibpngRead readWithLibpng(const std::string& bytes) {
    LibpngRead result;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    struct Source {
        const std::string* bytes;
        // The signature is compared straight from `bytes` and png_set_sig_bytes tells libpng those
        // 8 are consumed, so reading starts after them.
        std::size_t at = 8;
    } source{&bytes};
    // png_error jumps back here from any later call; the structs are freed and the result reports
    // failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        result.ok = false;
        return result;
    }
    // A CRC mismatch in critical and ancillary chunks alike stops the read, so a damaged tEXt
    // fails the file.
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_set_read_fn(png, &source, [](png_structp p, png_bytep out, png_size_t size) {
        auto* from = static_cast<Source*>(png_get_io_ptr(p));
        // A read past the data raises an error instead of returning short, so a cut file fails.
        if (from->at + size > from->bytes->size()) png_error(p, "read past the end");
        std::memcpy(out, from->bytes->data() + from->at, size);
        from->at += size;
    });
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8))
        png_error(png, "no signature");
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    result.colourType = png_get_color_type(png, info);
    // RGB gets an 0xFF alpha after each pixel, making libpng's rows 4 bytes per pixel like
    // RgbaImage rows; RGBA passes through as it is.
    if (result.colourType == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    result.image = RgbaImage(width, height);
    for (int y = 0; y < height; ++y)
        png_read_row(png, result.image.row(y), nullptr);
    // Texts placed after the picture data are read here, so png_get_text below sees them all.
    png_read_end(png, info);
    png_textp texts = nullptr;
    const int count = png_get_text(png, info, &texts, nullptr);
    for (int i = 0; i < count; ++i)
        result.texts.push_back({texts[i].key, std::string(texts[i].text, texts[i].text_length)});
    png_destroy_read_struct(&png, &info, nullptr);
    result.ok = true;
    return result;
}

} // namespace

TEST(PngWrite, LibpngReadsThePixelsAndTextsBackWithEveryChecksumRight) {
    struct Case {
        int width, height;
        bool translucent;
    };
    const Case cases[] = {{1, 1, false},   {1, 1, true},   {195, 121, false}, {195, 121, true},
                          {3, 500, false}, {600, 2, true}, {1000, 700, false}};
    // The empty key is one PNG does not allow, so the expected texts below drop it and keep the
    // other four in order.
    const std::vector<PngText> texts = {{"Thumb::URI", "file:///home/u/Fotos/IMG%201.jpg"},
                                        {"Thumb::MTime", "1734048000"},
                                        {"Thumb::Size", "4718592"},
                                        {"", "a key PNG does not allow"},
                                        {"Software", "quillet"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                     (c.translucent ? " translucent" : " opaque"));
        RgbaImage picture(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                picture.setPixel(x, y,
                                 {static_cast<std::uint8_t>(x * 53 + y * 97),
                                  static_cast<std::uint8_t>(x * y),
                                  static_cast<std::uint8_t>(255 - x * 7),
                                  static_cast<std::uint8_t>(c.translucent ? (x + y) * 31 : 255)});
        // Written at each case's size, from a 1 x 1 picture up to 1000 x 700.
        const std::optional<std::string> bytes = encodePngWithTexts(picture, texts, 1);
        ASSERT_TRUE(bytes);
        const LibpngRead read = readWithLibpng(*bytes);
        ASSERT_TRUE(read.ok);
        // An all-opaque picture is expected as RGB, any alpha below 255 as RGBA.
        EXPECT_EQ(read.colourType, c.translucent ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB);
        ASSERT_EQ(read.image.size(), picture.size());
        // Byte-exact: the filler alpha of an RGB read is 255, matching the opaque source.
        EXPECT_EQ(std::memcmp(read.image.data(), picture.data(), picture.byteCount()), 0);
        const std::vector<PngText> kept = {texts[0], texts[1], texts[2], texts[4]};
        EXPECT_EQ(read.texts, kept);
        // Our own reader agrees.
        const std::optional<PngWithTexts> ours = decode(*bytes);
        ASSERT_TRUE(ours);
        EXPECT_EQ(ours->texts, kept);
        EXPECT_EQ(std::memcmp(ours->image.data(), picture.data(), picture.byteCount()), 0);
    }
}
