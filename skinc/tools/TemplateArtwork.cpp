/*
 * Draws the template's artwork in memory and encodes it as BMP data. A Picture holds width times
 * height pixels of the form 0xRRGGBB, indexed y * width + x. set ignores points outside the
 * picture, and fillRect fills half-open ranges through set, so drawing may run past the edges.
 * background, button, sliderBackground and sliderButton each build one Picture from fixed colours,
 * and toBmp turns any Picture into an uncompressed 24-bit image.
 */
#include "skinc/tools/TemplateArtwork.h"

#include <map>

namespace tessel::artwork {
namespace {

constexpr int kButtonSize = 21;

// Little-endian, as BMP header fields are stored.
void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Each channel is interpolated linearly with integer division. Step 0 gives a and step equal to
// steps gives b. Going from 0x00 to 0xFF, step 1 of 2 gives 255 / 2 = 0x7F.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, int step, int steps) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const int ca = static_cast<int>((a >> shift) & 0xFF),
                  cb = static_cast<int>((b >> shift) & 0xFF);
        out |= static_cast<std::uint32_t>(ca + (cb - ca) * step / steps) << shift;
    }
    return out;
}

// 9 x 9 glyphs, '#' drawn.
const std::map<std::string, std::vector<std::string>>& glyphs() {
    static const std::map<std::string, std::vector<std::string>> kGlyphs = {
        {"first",
         {"#.......#", "#......##", "#....####", "#..######", "#########", "#..######", "#....####",
          "#......##", "#.......#"}},
        {"back",
         {".......##", ".....####", "...######", ".########", "#########", ".########", "...######",
          ".....####", ".......##"}},
        {"stop",
         {".........", ".###.###.", ".###.###.", ".###.###.", ".###.###.", ".###.###.", ".###.###.",
          ".###.###.", "........."}},
        {"next",
         {"##.......", "####.....", "######...", "########.", "#########", "########.", "######...",
          "####.....", "##......."}},
        {"last",
         {"#.......#", "##......#", "####....#", "######..#", "#########", "######..#", "####....#",
          "##......#", "#.......#"}},
        {"info",
         {"....#....", "....#....", ".........", "...##....", "....#....", "....#....", "....#....",
          "....#....", "...###..."}},
        {"mini",
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          "#########", "#########"}},
        {"menu",
         {".........", "#########", ".........", ".........", "#########", ".........", ".........",
          "#########", "........."}},
        {"close",
         {"#.......#", ".#.....#.", "..#...#..", "...#.#...", "....#....", "...#.#...", "..#...#..",
          ".#.....#.", "#.......#"}},
        {"speakeron",
         {"...#.....", "..##..#..", "####...#.", "####.#.#.", "####.#.#.", "####.#.#.", "####...#.",
          "..##..#..", "...#....."}},
        {"speakeroff",
         {"...#.....", "..##.....", "####.#..#", "####..##.", "####..##.", "####.#..#", "####.....",
          "..##.....", "...#....."}},
    };
    return kGlyphs;
}

} // namespace

void Picture::set(int x, int y, std::uint32_t color) {
    if (x >= 0 && y >= 0 && x < width && y < height)
        pixels[static_cast<std::size_t>(y) * width + x] = color;
}

void Picture::fillRect(int x1, int y1, int x2, int y2, std::uint32_t color) {
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            set(x, y, color);
}

std::string toBmp(const Picture& picture) {
    // Rows are padded to a multiple of four bytes, so a 21-pixel button row of 63 bytes becomes
    // 64.
    const int rowBytes = (picture.width * 3 + 3) / 4 * 4;
    const auto imageBytes = static_cast<std::uint32_t>(rowBytes * picture.height);
    std::string out;
    out += "BM";
    // The file size is the 14-byte file header plus the 40-byte info header, 54 bytes where the
    // pixels begin, plus the pixel bytes.
    put32(out, 54 + imageBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(picture.width));
    // A positive height marks a bottom-up image, which is why the rows are written from the last
    // one upward.
    put32(out, static_cast<std::uint32_t>(picture.height));
    put16(out, 1);
    put16(out, 24);
    // Uncompressed. The two zeros after the resolution mean no palette.
    put32(out, 0);
    put32(out, imageBytes);
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t c = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
            // Blue is written first, as BMP stores pixels, so Picture pixels are 0xRRGGBB, unlike
            // SkinColor.
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>((c >> 8) & 0xFF);
            out += static_cast<char>((c >> 16) & 0xFF);
        }
        out.append(static_cast<std::size_t>(rowBytes - picture.width * 3), '\0');
    }
    return out;
}

Picture background() {
    Picture p(640, 480, 0);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            p.set(x, y, blend(0x1C2A48, 0x05070C, y + x / 8, 480 + 80));
    p.fillRect(0, 440, 640, 480, 0x2A3550); // the bar that carries buttons and volume control
    p.fillRect(0, 440, 640, 441, 0x8090B0);
    for (int x = 0; x < 640; ++x) { // a thin frame
        p.set(x, 0, 0x8090B0);
        p.set(x, 479, 0x8090B0);
    }
    for (int y = 0; y < 480; ++y) {
        p.set(0, y, 0x8090B0);
        p.set(639, y, 0x8090B0);
    }
    return p;
}

Picture button(const std::string& glyph, ButtonState state) {
    const std::uint32_t face = state == ButtonState::Idle   ? 0x4A5A7A
                               : state == ButtonState::Over ? 0x6A80B0
                                                            : 0x303C58;
    const std::uint32_t ink = state == ButtonState::Over ? 0xFFFFFF : 0xD8E0F0;
    Picture p(kButtonSize, kButtonSize, 0x2A3550);
    // The outer one-pixel ring keeps the bar colour, and the face covers pixels 1 to 19.
    p.fillRect(1, 1, kButtonSize - 1, kButtonSize - 1, face);
    // Swapping the light and dark edges for Down makes the button look pressed in.
    const std::uint32_t light = state == ButtonState::Down ? 0x182030 : 0x9AAAD0;
    const std::uint32_t dark = state == ButtonState::Down ? 0x9AAAD0 : 0x182030;
    for (int i = 1; i < kButtonSize - 1; ++i) {
        p.set(i, 1, light);
        p.set(1, i, light);
        p.set(i, kButtonSize - 2, dark);
        p.set(kButtonSize - 2, i, dark);
    }
    // The 9 by 9 glyph starts at 6, which centres it in 21 pixels ((21 - 9) / 2). When pressed it
    // moves one pixel right and down.
    const int offset = state == ButtonState::Down ? 1 : 0;
    // at throws std::out_of_range for a name the table lacks.
    const auto& rows = glyphs().at(glyph);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                p.set(6 + x + offset, 6 + y + offset, ink);
    return p;
}

Picture sliderBackground() {
    Picture p(100, 12, 0x2A3550);
    for (int x = 2; x < 98; ++x) {
        // Heights run from 1 at x = 2 to 8 at x = 97 (1 + 776 / 98). Each column is filled from
        // row 10 - height down to row 10.
        const int height = 1 + x * 8 / 98; // a rising wedge: louder to the right
        p.fillRect(x, 10 - height, x + 1, 11, blend(0x4A5A7A, 0x9AAAD0, x, 98));
    }
    return p;
}

Picture sliderButton() {
    Picture p(8, 16, 0xD8E0F0);
    // The result is a light one-pixel outline around a 6 by 14 face, with a light 2 by 10 stripe
    // in the middle.
    p.fillRect(1, 1, 7, 15, 0x6A80B0);
    p.fillRect(3, 3, 5, 13, 0xD8E0F0);
    return p;
}

} // namespace tessel::artwork
