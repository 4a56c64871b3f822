/*
 * Turns a picture file into a DisplayPicture. fittedSize works out the size a picture takes on the
 * canvas, and readDisplayPicture passes that calculation to the decoder as its atLeast callback so
 * the decoder knows how large a result is needed. Scrambled files are first opened with the
 * password into bytes, then decoded from memory with a format hint; other files are decoded
 * straight from disk. A wrong password, a failed unscramble and a failed decode each return early,
 * with only needsPassword or error set.
 */
#include "player/PictureSource.h"

#include "editor/model/ScrambledFile.h"
#include "platform/imaging/ImageDecoder.h"
#include "platform/text/Paths.h"
#include "player/res/Strings.h"

#include <algorithm>
#include <cmath>

namespace orvane {

// Scales by the smaller of the two ratios so both sides fit and the shape is kept. Example: 4000 x
// 3000 into 1920 x 1080 gives min(0.48, 0.36) = 0.36, so 1440 x 1080. With OwnSize, an 800 x 600
// picture keeps scale 1 instead of 1.8. Each side is at least 1, so a very thin picture never
// rounds to zero width or height.
platform::PixelSize fittedSize(platform::PixelSize full, platform::PixelSize target,
                               PictureFit fit) {
    // A picture without a size gives 0 x 0, and an unset target keeps the full size.
    if (full.width <= 0 || full.height <= 0) return {0, 0};
    if (target.width <= 0 || target.height <= 0) return full;
    double scale = std::min(static_cast<double>(target.width) / full.width,
                            static_cast<double>(target.height) / full.height);
    if (fit == PictureFit::OwnSize) scale = std::min(scale, 1.0);
    return {std::max(1, static_cast<int>(std::lround(full.width * scale))),
            std::max(1, static_cast<int>(std::lround(full.height * scale)))};
}

DisplayPicture readDisplayPicture(const std::string& path, const std::string& password,
                                  platform::PixelSize target, PictureFit fit) {
    DisplayPicture picture;
    platform::DecodeOptions options;
    // The decoder calls this with the size it reports as upright, so the fit is judged on the
    // picture as it will be shown.
    options.atLeast = [target, fit](platform::PixelSize upright) {
        return fittedSize(upright, target, fit);
    };
    platform::DecodeResult result;
    if (quillet::isScrambledFileName(path)) {
        const quillet::ScrambledImage original = quillet::readScrambledImage(path, password);
        // A wrong password sets needsPassword and leaves error empty, so ok() is false without any
        // message.
        if (original.error == quillet::ScrambleError::WrongPassword) {
            picture.needsPassword = true;
            return picture;
        }
        if (!original.ok()) {
            picture.error = quillet::scrambleErrorMessage(original.error, path);
            // Falls back to the general cannot-read text when the scramble error has no message of
            // its own.
            if (picture.error.empty()) picture.error = textWith(kCannotRead, {path});
            return picture;
        }
        // The unscrambled bytes come without a file name, so the format is hinted from the
        // extension read with them.
        options.formatHint = platform::formatFromExtension(original.extension);
        result = platform::decodeImageBytes(
            {reinterpret_cast<const std::uint8_t*>(original.bytes.data()), original.bytes.size()},
            options);
    } else {
        result = platform::decodeImageFile(platform::toFsPath(path), options);
    }
    if (!result) {
        picture.error = result.error.empty() ? textWith(kCannotRead, {path}) : result.error;
        return picture;
    }
    picture.image = std::move(result.decoded->image);
    picture.fullSize = result.decoded->sourceSize;
    picture.incomplete = result.decoded->incomplete;
    return picture;
}

} // namespace orvane
