// The checks an image file passes before an element dialog takes it: its format by the name's
// extension, then its pixel size as decoded, each element with its own sizes.
#pragma once

#include "platform/imaging/RgbaImage.h"
#include "skinc/res/Strings.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

enum class ImageRole { Background, ButtonState, VolumeBarBackground, VolumeBarSlide, Logo };

struct ImageRule {
    bool gifAllowed = false;
    platform::PixelSize minimum;
    platform::PixelSize maximum; // equal to minimum for an exact size
    StringId wrongFormatMessage = kOnlyBmpOrGifImages;
};

const ImageRule& imageRule(ImageRole role);

// The file dialog's filter, "Image Files (bmp, gif) (*.bmp *.gif)"; the extensions are matched
// without regard to case.
std::string imageFileFilter(ImageRole role);
// True when the name ends in an extension the role accepts, in any case.
bool hasAcceptedExtension(ImageRole role, std::string_view path);

struct ImageCheck {
    bool accepted = false;
    std::string message; // why the file was refused; empty for a refusal without a message
    platform::PixelSize size;
};

// Measures a picture file; nullopt when it cannot be read as a picture.
using ImageMeasure = std::function<std::optional<platform::PixelSize>(const std::string& path)>;
// The pixel size as the decoders give it.
std::optional<platform::PixelSize> measureImageFile(const std::string& path);

// The size rule alone: message 254 for an exact size, 255 for a range.
ImageCheck checkImageSize(ImageRole role, platform::PixelSize size);
// The whole check of a chosen file: format (236, or 241 for a button image), a file the
// decoders cannot read (refused silently), then the size.
ImageCheck checkImageFile(ImageRole role, const std::string& path,
                          const ImageMeasure& measure = measureImageFile);

} // namespace tessel
