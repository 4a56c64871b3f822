// One picture of the show read for display: scrambled files opened with the show's password,
// every format through the shared decoders, JPEG decoded at a reduced DCT scale when the
// screen is smaller, EXIF orientation applied by the decoder.
#pragma once

#include "platform/imaging/RgbaImage.h"

#include <string>

namespace orvane {

struct DisplayPicture {
    platform::RgbaImage image;    // upright, at least as large as needed to fill the target
    platform::PixelSize fullSize; // the picture's own size
    bool needsPassword = false;   // a scrambled file the password did not open
    bool incomplete = false;      // a file that ended early or holds damaged data
    std::string error;            // why nothing could be read; empty on success
    bool ok() const { return error.empty() && !needsPassword; }
};

// How a picture meets the canvas: fitted to it both ways keeping its shape (enlarged too), or
// at its own size, reduced only when it is larger than the canvas.
enum class PictureFit { Canvas, OwnSize };

// The size a picture of `full` pixels takes in `target` (0 x 0 = its own size).
platform::PixelSize fittedSize(platform::PixelSize full, platform::PixelSize target,
                               PictureFit fit = PictureFit::Canvas);

// Reads the picture; `target` is the canvas in physical pixels (0 x 0 = full size). A JPEG is
// decoded at the smallest DCT scale that still gives the fitted size.
DisplayPicture readDisplayPicture(const std::string& path, const std::string& password,
                                  platform::PixelSize target, PictureFit fit = PictureFit::Canvas);

} // namespace orvane
