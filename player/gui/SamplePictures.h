// The pictures the previews present in place of a show's: drawn here, so that the preview
// needs no files and shows how a picture sits in the design's canvas.
#pragma once

#include <QImage>
#include <QSize>

namespace orvane {

inline constexpr int kSamplePictureCount = 3;

// Sample `which` (0 .. kSamplePictureCount - 1, taken modulo) at the size.
QImage samplePicture(int which, QSize size);

} // namespace orvane
