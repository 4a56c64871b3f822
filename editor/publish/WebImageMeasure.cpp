#include "editor/publish/WebImageMeasure.h"

#include "platform/imaging/ImageDecoder.h"
#include "platform/text/Paths.h"

#include <algorithm>

namespace quillet {

WebImageSize optimalWebSize(WebImageSize current) {
    // The factors are those of the original dialog: 1/640 exactly and the double nearest 1/390.
    const double m = std::max(current.width * 0.0015625, current.height * 0.002564102564102564);
    if (m <= 1.0) return current;
    return {static_cast<int>(current.width / m), static_cast<int>(current.height / m)};
}

std::optional<WebImageMeasure> measureWebImage(const std::string& path) {
    platform::DecodeOptions options;
    options.atLeast = [](platform::PixelSize) { return platform::PixelSize{1, 1}; };
    const auto result = platform::decodeImageFile(platform::toFsPath(path), options);
    if (!result) return std::nullopt;
    const WebImageSize current{result.decoded->sourceSize.width, result.decoded->sourceSize.height};
    return WebImageMeasure{current, optimalWebSize(current)};
}

std::string webImageListText(const std::string& destination, const std::string& projectFolder) {
    const std::string relative = platform::relativeFormForWriting(destination, projectFolder);
    if (relative == destination) return destination;
    // Shown as a path below the project folder, with the separator of this system.
    std::string text = relative;
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

} // namespace quillet
