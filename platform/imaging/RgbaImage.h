// A decoded picture in memory: 8-bit red, green, blue and alpha per pixel, rows top to bottom.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

class RgbaImage {
public:
    RgbaImage() = default;
    // A picture of the size with every pixel set to the colour. Throws std::bad_alloc like any
    // container when the memory cannot be had.
    RgbaImage(int width, int height, Rgba fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    PixelSize size() const { return {width_, height_}; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::size_t byteCount() const { return pixels_.size(); }
    std::size_t stride() const { return static_cast<std::size_t>(width_) * 4; }
    std::uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride(); }
    const std::uint8_t* row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * stride();
    }

    Rgba pixel(int x, int y) const;
    void setPixel(int x, int y, Rgba colour);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace platform
