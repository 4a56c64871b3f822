#include "editor/publish/WebImageResize.h"

#include "editor/res/Strings.h"
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/ImageTransforms.h"
#include "platform/imaging/JpegWriter.h"
#include "platform/imaging/PngWriter.h"
#include "platform/text/Paths.h"
#include "platform/text/PlatformTexts.h"

#include <algorithm>

namespace quillet {

namespace {

// The quality of the resized JPEG copies: small files for the pages with no visible loss.
constexpr int kWebJpegQuality = 85;

// The optimal size, at least one pixel across (a very thin picture).
WebImageSize targetSize(WebImageSize current) {
    WebImageSize target = optimalWebSize(current);
    target.width = std::max(1, target.width);
    target.height = std::max(1, target.height);
    return target;
}

WebResizeResult resizeOne(const std::string& path) {
    WebResizeResult result;
    result.path = path;
    const std::filesystem::path file = platform::toFsPath(path);
    // One decode: a JPEG is decoded at the smallest DCT scale not below the target size.
    platform::DecodeOptions options;
    options.atLeast = [](platform::PixelSize upright) {
        const WebImageSize target = targetSize({upright.width, upright.height});
        return platform::PixelSize{target.width, target.height};
    };
    platform::DecodeResult decoded = platform::decodeImageFile(file, options);
    if (!decoded) {
        result.error = decoded.error;
        return result;
    }
    const platform::PixelSize source = decoded.decoded->sourceSize;
    result.before = result.after = {source.width, source.height};
    if (decoded.decoded->incomplete) {
        // What could be read is there, the rest filled: written again it would keep the gap.
        result.error = platform::platformText(platform::PlatformText::ImageEndsEarly);
        return result;
    }
    const WebImageSize target = targetSize(result.before);
    if (target == result.before) {
        result.outcome = WebResizeOutcome::SmallEnough;
        return result;
    }
    const platform::ImageFormat format = decoded.decoded->format;
    if (format != platform::ImageFormat::Jpeg && format != platform::ImageFormat::Png) {
        result.outcome = WebResizeOutcome::Kept;
        return result;
    }
    const platform::RgbaImage scaled =
        platform::resampled(decoded.decoded->image, target.width, target.height);
    // Both writers put the bytes under a temporary name beside the file and rename it into
    // place: the copy is replaced whole or not at all.
    const bool written = format == platform::ImageFormat::Jpeg
                             ? platform::writeJpeg(scaled, file, kWebJpegQuality, &result.error)
                             : platform::writePng(scaled, file, &result.error);
    if (!written) return result;
    result.outcome = WebResizeOutcome::Resized;
    result.after = target;
    return result;
}

} // namespace

std::vector<WebResizeResult> resizeWebCopies(const std::vector<std::string>& paths,
                                             const platform::WorkControl& work) {
    std::vector<WebResizeResult> results;
    results.reserve(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!work.next(i, paths.size(), paths[i])) return results;
        results.push_back(resizeOne(paths[i]));
    }
    work.report(paths.size(), paths.size());
    return results;
}

} // namespace quillet

namespace quillet {

std::string webResizeReport(const std::vector<std::string>& names,
                            const std::vector<WebResizeResult>& results, bool* failed) {
    std::size_t resized = 0;
    std::string lines;
    bool anyFailed = false;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const WebResizeResult& result = results[i];
        const std::string& name = i < names.size() ? names[i] : result.path;
        switch (result.outcome) {
        case WebResizeOutcome::Resized:
            ++resized;
            break;
        case WebResizeOutcome::SmallEnough:
            break;
        case WebResizeOutcome::Kept:
            lines += "\n" + textWith(kWebAsstResizeKept, name);
            break;
        case WebResizeOutcome::Failed:
            anyFailed = true;
            lines += "\n" + textWith(kWebAsstResizeFailed, {name, result.error});
            break;
        }
    }
    if (failed) *failed = anyFailed;
    return textWith(kWebAsstResizedCount, std::to_string(resized)) + lines;
}

} // namespace quillet
