/*
 * Loads one picture and keeps its size, bit depth, decoded image, optional scaled copy and draw
 * rectangle. load clears the holder, builds DecodeOptions from the settings made through the
 * setters, and lets pictureLoaderFor pick one of three loaders. The resource and object-picture
 * loaders decode bytes through takeObjectPicture and report errors through fail, which may show
 * them. The imaging-kit loader decodes the file directly and only records lastError_. The draw
 * methods place the picture using its full pixel size.
 */
#include "editor/views/pictures/CPictureHolder.h"

#include "editor/model/ScrambledFile.h"
#include "editor/res/Strings.h"
#include "editor/views/pictures/PictureGeometry.h"
#include "editor/views/pictures/ProgramResources.h"
#include "platform/file/AtomicFile.h"
#include "platform/imaging/ImageTransforms.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"
#include "platform/ui/Prompter.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace quillet {
namespace {

// Compared case-sensitively by starts_with.
constexpr std::string_view kResourcePrefix = "RESSOURCE:";
// The types the picture object of the system reads; the rest go to the imaging kit.
constexpr std::string_view kObjectPictureTypes = ".BMP .DIB .EMF .GIF .ICO .JPG .WMF .XGS .XGP";

// A view over the string's own bytes with no copy. It is valid only while that string lives, as it
// does for each takeObjectPicture call below.
std::span<const std::uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// "RESSOURCE:" + five characters read as a decimal number + one separator + the type.
bool parseResourcePath(std::string_view path, int& id, std::string& type) {
    // For "RESSOURCE:00165:BITMAP" (22 characters), digits "00165" give 165 and the type starts at
    // index 16, giving "BITMAP". The separator character itself is never checked. A path of
    // exactly 16 characters gives an empty type, and "12a45" gives 12.
    if (path.size() < kResourcePrefix.size() + 6) return false;
    const std::string_view digits = path.substr(kResourcePrefix.size(), 5);
    id = 0;
    for (const char c : digits) { // read like atoi: leading digits count, the rest ends it
        if (c < '0' || c > '9') break;
        id = id * 10 + (c - '0');
    }
    type = std::string(path.substr(kResourcePrefix.size() + 6));
    return true;
}

} // namespace

PictureLoader pictureLoaderFor(std::string_view path) {
    // The resource prefix wins before any extension test.
    if (path.starts_with(kResourcePrefix)) return PictureLoader::Resource;
    const std::string extension = platform::toUpperForCompare(platform::extensionPart(path));
    // Requires more than the dot alone. "photo.jpg" gives ".JPG", which is in the list; ".png" or
    // no extension falls through to ImagingKit.
    if (extension.size() > 1) {
        // The extension with its dot must occur as one of the blank-separated entries.
        std::string_view list = kObjectPictureTypes;
        while (!list.empty()) {
            const std::size_t blank = list.find(' ');
            if (list.substr(0, blank) == extension) return PictureLoader::ObjectPicture;
            // substr(0, npos) has just compared the last entry, so the loop ends here.
            if (blank == std::string_view::npos) break;
            list.remove_prefix(blank + 1);
        }
    }
    return PictureLoader::ImagingKit;
}

// The password, prompter, decode settings and drawRect_ survive a clear.
void CPictureHolder::clear() {
    picture_ = {};
    scaled_ = {};
    usesObjectPicture_ = false;
    width_ = height_ = bitDepth_ = 0;
    loaded_ = false;
    lastError_.clear();
}

bool CPictureHolder::load(std::string_view path,
                          std::function<platform::PixelSize(platform::PixelSize)> atLeast) {
    clear();
    platform::DecodeOptions options;
    options.atLeast = std::move(atLeast);
    // The options are copied from the settings at every load, so a setter takes effect from the
    // next load on.
    options.finerScales = finerScales_;
    options.jpegOnTwoThreads = twoThreads_;
    options.scaledCopy = scaledCopy_;
    switch (pictureLoaderFor(path)) {
    case PictureLoader::Resource:
        return loadFromResource(path);
    case PictureLoader::ObjectPicture:
        return loadObjectPicture(path, options);
    case PictureLoader::ImagingKit:
        return loadWithKit(path, options);
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

void CPictureHolder::fail(std::string text, bool shown) {
    lastError_ = std::move(text);
    // lastError_ is kept even when nothing is shown.
    if (shown && errorPrompter_)
        errorPrompter_->showMessage(lastError_, platform::MessageKind::Error,
                                    quillet::text(kPictureErrorCaption));
}

bool CPictureHolder::takeObjectPicture(std::span<const std::uint8_t> bytes,
                                       const platform::DecodeOptions& options) {
    // Set before decoding, so it stays true after a failed decode too.
    usesObjectPicture_ = true;
    platform::DecodeResult result;
    try {
        result = platform::decodeImageBytes(bytes, options);
    } catch (const std::bad_alloc&) {
        fail(std::string(text(kPictureNoMemory)), true);
        return false;
    }
    if (!result) {
        // The decoder's own text is not kept; it only chooses between the no-memory and
        // interface-not-supported texts.
        const bool noMemory = result.error.find("allocate") != std::string::npos;
        fail(std::string(text(noMemory ? kPictureNoMemory : kPictureInterfaceNotSupported)), true);
        return false;
    }
    width_ = result.decoded->sourceSize.width;
    height_ = result.decoded->sourceSize.height;
    bitDepth_ = result.decoded->bitDepth;
    picture_ = std::move(result.decoded->image);
    scaled_ = std::move(result.decoded->scaled);
    // Unlike loadWithKit, bitDepth_ is not required to be positive here.
    loaded_ = width_ >= 1 && height_ >= 1;
    return loaded_;
}

bool CPictureHolder::loadFromResource(std::string_view path) {
    int id = 0;
    std::string type;
    // An unparseable path and a missing resource give the same not-found error.
    const auto bytes =
        parseResourcePath(path, id, type) ? findProgramResource(id, type) : std::nullopt;
    if (!bytes) {
        fail(std::string(text(kPictureResourceNotFound)), true);
        return false;
    }
    // Empty options, so atLeast, finer scales, two threads and the scaled copy do not apply to
    // resources.
    return takeObjectPicture(*bytes, {});
}

bool CPictureHolder::loadObjectPicture(std::string_view path, platform::DecodeOptions options) {
    // Names accepted by isScrambledFileName are decoded with the stored password. The format hint
    // comes from the extension stored inside, not from the outer name. Their errors are recorded
    // but never shown.
    if (isScrambledFileName(path)) {
        const ScrambledImage original = readScrambledImage(path, password_);
        if (!original.ok()) {
            lastError_ = scrambleErrorMessage(original.error, path);
            return false;
        }
        options.formatHint = platform::formatFromExtension(original.extension);
        return takeObjectPicture(asBytes(original.bytes), options);
    }
    std::string error;
    // Cleared first so that a leftover errno from earlier calls is not reported. When the read
    // sets errno, its strerror text wins over readWholeFile's own message.
    errno = 0;
    const std::optional<std::string> bytes =
        platform::readWholeFile(platform::toFsPath(path), &error);
    if (!bytes) {
        fail(errno ? std::strerror(errno) : error, true);
        return false;
    }
    options.formatHint = platform::formatFromExtension(platform::extensionPart(path));
    return takeObjectPicture(asBytes(*bytes), options);
}

// Errors are only recorded in lastError_, never shown. A picture with zero bit depth counts as not
// loaded.
bool CPictureHolder::loadWithKit(std::string_view path, const platform::DecodeOptions& options) {
    platform::DecodeResult result = platform::decodeImageFile(platform::toFsPath(path), options);
    if (!result) {
        lastError_ = result.error;
        return false;
    }
    width_ = result.decoded->sourceSize.width;
    height_ = result.decoded->sourceSize.height;
    bitDepth_ = result.decoded->bitDepth;
    picture_ = std::move(result.decoded->image);
    scaled_ = std::move(result.decoded->scaled);
    loaded_ = width_ > 0 && height_ > 0 && bitDepth_ > 0;
    return loaded_;
}

platform::RgbaImage CPictureHolder::pictureAt(Size size) const {
    // Resamples the decoded picture, which may be smaller than width x height, to exactly the
    // requested size.
    return platform::resampled(picture_, size.width, size.height);
}

Rect CPictureHolder::drawStretched(Rect target) {
    drawRect_ = stretchedRect(size(), target);
    return drawRect_;
}

Rect CPictureHolder::drawFitted(Rect target) {
    // Uses size(), the full pixel size, so a picture decoded at reduced size is placed as if it
    // were full size.
    drawRect_ = fittedRect(size(), target);
    return drawRect_;
}

} // namespace quillet
