/*
 * Fills and reads RgbaImage's interleaved four-byte pixels. A negative width or height is clamped
 * to 0, so such a picture has no pixels and is empty.
 */
#include "platform/imaging/RgbaImage.h"

#include <algorithm>

namespace platform {

RgbaImage::RgbaImage(int width, int height, Rgba fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

// Nothing is checked: x and y must lie inside the picture. In a picture 10 pixels wide, pixel (3,
// 2) starts at byte 2 × 40 + 3 × 4 = 92.
Rgba RgbaImage::pixel(int x, int y) const {
    const std::uint8_t* p = row(y) + static_cast<std::size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void RgbaImage::setPixel(int x, int y, Rgba colour) {
    std::uint8_t* p = row(y) + static_cast<std::size_t>(x) * 4;
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

} // namespace platform
