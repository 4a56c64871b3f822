/*
 * Holds each image role's format and size rule and checks a chosen file against it: the extension
 * first, then the size measured by an ImageMeasure function passed in, which defaults to decoding
 * the file.
 */
#include "skinc/dialogs/ImageChecks.h"

#include "skinc/res/Strings.h"

#include "platform/imaging/ImageDecoder.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"

namespace tessel {

const ImageRule& imageRule(ImageRole role) {
    // Fields are GIF allowed, minimum, maximum and the wrong-format message; the background's
    // equal minimum and maximum demand exactly 640 x 480.
    static const ImageRule background{true, {640, 480}, {640, 480}, kOnlyBmpOrGifImages};
    static const ImageRule button{false, {10, 10}, {50, 50}, kButtonImagesOnlyBmpOrGif};
    static const ImageRule barBackground{false, {50, 10}, {150, 50}, kOnlyBmpOrGifImages};
    static const ImageRule barSlide{false, {5, 10}, {50, 50}, kOnlyBmpOrGifImages};
    static const ImageRule logo{true, {16, 16}, {300, 100}, kOnlyBmpOrGifImages};
    switch (role) {
    case ImageRole::Background:
        return background;
    case ImageRole::ButtonState:
        return button;
    case ImageRole::VolumeBarBackground:
        return barBackground;
    case ImageRole::VolumeBarSlide:
        return barSlide;
    case ImageRole::Logo:
        return logo;
    }
    // A value outside the enumerators falls back to the background rule.
    return background;
}

std::string imageFileFilter(ImageRole role) {
    return std::string(text(imageRule(role).gifAllowed ? kFilterBmpOrGif : kFilterBmp));
}

bool hasAcceptedExtension(ImageRole role, std::string_view path) {
    // The extension is taken from the file name part alone, so a dot in a folder name does not
    // count; "pic.Bmp" gives ".BMP".
    const std::string extension =
        platform::toUpperForCompare(platform::extensionPart(platform::fileNamePart(path)));
    return extension == ".BMP" || (imageRule(role).gifAllowed && extension == ".GIF");
}

std::optional<platform::PixelSize> measureImageFile(const std::string& path) {
    const auto result = platform::decodeImageFile(platform::toFsPath(path));
    if (!result) return std::nullopt;
    return result.decoded->sourceSize;
}

ImageCheck checkImageSize(ImageRole role, platform::PixelSize size) {
    const ImageRule& rule = imageRule(role);
    ImageCheck check{true, {}, size};
    const bool fits = size.width >= rule.minimum.width && size.height >= rule.minimum.height &&
                      size.width <= rule.maximum.width && size.height <= rule.maximum.height;
    if (fits) return check;
    check.accepted = false;
    auto n = [](int v) { return std::to_string(v); };
    // Equal minimum and maximum mean an exact size and the shorter message; a 60 x 40 button image
    // instead gets the range message with 10 x 10, 50 x 50 and its own size.
    if (rule.minimum == rule.maximum)
        check.message =
            textWithAll(kImageSizeNotExact, {n(rule.minimum.width), n(rule.minimum.height),
                                             n(size.width), n(size.height)});
    else
        check.message =
            textWithAll(kImageSizeOutOfRange,
                        {n(rule.minimum.width), n(rule.minimum.height), n(rule.maximum.width),
                         n(rule.maximum.height), n(size.width), n(size.height)});
    return check;
}

ImageCheck checkImageFile(ImageRole role, const std::string& path, const ImageMeasure& measure) {
    if (!hasAcceptedExtension(role, path))
        return {false, std::string(text(imageRule(role).wrongFormatMessage)), {}};
    const auto size = measure(path);
    // A file that cannot be decoded yields the default check: refused with an empty message, so
    // chooseImage shows nothing.
    if (!size) return {};
    return checkImageSize(role, *size);
}

} // namespace tessel
