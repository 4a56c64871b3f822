/*
 * Computes the rectangle a fitted picture occupies: a picture that fits keeps its size, a larger
 * one is scaled down by its limiting side, and either way it is centred in the target.
 */
#include "editor/views/pictures/PictureGeometry.h"

#include <cstdint>

namespace quillet {

Rect fittedRect(Size picture, Rect target) {
    const int w = target.width();
    const int h = target.height();
    if (picture.width <= 0 || picture.height <= 0 || w <= 0 || h <= 0)
        return {target.left, target.top, target.left, target.top};
    int drawWidth = picture.width;
    int drawHeight = picture.height;
    if (picture.width > w || picture.height > h) {
        // Compare the proportions in 64 bits: which side limits the scale.
        if (static_cast<std::int64_t>(picture.width) * h >=
            static_cast<std::int64_t>(picture.height) * w) {
            drawWidth = w;
            drawHeight =
                static_cast<int>(static_cast<std::int64_t>(picture.height) * w / picture.width);
        } else {
            drawHeight = h;
            drawWidth =
                static_cast<int>(static_cast<std::int64_t>(picture.width) * h / picture.height);
        }
    }
    // An odd leftover pixel goes to the right or bottom, since the division rounds down.
    const int left = target.left + (w - drawWidth) / 2;
    const int top = target.top + (h - drawHeight) / 2;
    return {left, top, left + drawWidth, top + drawHeight};
}

} // namespace quillet
