// The artwork of the skin template, drawn by code: a 640 x 480 background, three states of the
// eleven buttons, and the volume bar pair, as 24-bit BMP files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessel::artwork {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xRRGGBB, top row first

    Picture(int w, int h, std::uint32_t fill)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    void set(int x, int y, std::uint32_t color);
    void fillRect(int x1, int y1, int x2, int y2, std::uint32_t color); // x2, y2 exclusive
};

// The file bytes of a 24-bit bottom-up BMP.
std::string toBmp(const Picture& picture);

enum class ButtonState { Idle, Over, Down };

Picture background();
// glyph: one of "first", "back", "stop", "next", "last", "info", "mini", "menu", "close",
// "speakeroff", "speakeron".
Picture button(const std::string& glyph, ButtonState state);
Picture sliderBackground();
Picture sliderButton();

} // namespace tessel::artwork
