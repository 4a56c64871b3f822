// Operations on decoded pictures: EXIF orientation, resampling and flattening onto a colour.
#pragma once

#include "platform/imaging/RgbaImage.h"

namespace platform {

// EXIF orientation values 1 to 8; anything else counts as 1 (as stored).
bool orientationSwapsAxes(int orientation);
// The picture turned or mirrored so that it shows upright. Values 5 to 8 swap width and height.
RgbaImage applyOrientation(RgbaImage stored, int orientation);

// The picture resampled to width x height: every target pixel is the coverage-weighted average
// of the source pixels under it (colours weighted by alpha), so downscaling does not alias.
// An empty picture or a size below 1 gives an empty picture.
RgbaImage resampled(const RgbaImage& source, int width, int height);

// The picture drawn over an opaque background colour; the result is opaque.
RgbaImage flattenedOnto(const RgbaImage& picture, Rgba background);

} // namespace platform
