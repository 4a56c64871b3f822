// The picture holder: loads one image from a file, from a program resource or from a scrambled
// file, reports its pixel size and says where it is drawn. The windows that show it paint its
// picture into the rectangle it gives.
#pragma once

#include "editor/views/Geometry.h"
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/RgbaImage.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform {
class Prompter;
}

namespace quillet {

class CPictureHolder {
public:
    // Remembers the password for ".XGP" files.
    void setPassword(std::string password) { password_ = std::move(password); }
    // When a prompter is given, every loading error of the object-picture and resource loaders
    // is shown through it ("CPicture_Ole Error"); with nullptr loading fails silently.
    void setShowErrors(platform::Prompter* prompter) { errorPrompter_ = prompter; }

    // Clears the previous image, chooses the loader, sets width, height and loaded. With
    // atLeast, a decoder that can may decode at a reduced size (see DecodeOptions); width and
    // height still report the full pixel size.
    bool load(std::string_view path,
              std::function<platform::PixelSize(platform::PixelSize)> atLeast = {});
    // With atLeast, a JPEG may be reduced by any eighth, not only by halvings (see
    // DecodeOptions::finerScales).
    void setFinerScales(bool on) { finerScales_ = on; }
    // A large JPEG at a reduced size may be decoded by two threads (see
    // DecodeOptions::jpegOnTwoThreads): for a picture that is wanted at once.
    void setDecodeOnTwoThreads(bool on) { twoThreads_ = on; }
    // A smoothly scaled copy made beside the decoded picture where the decoder can (see
    // DecodeOptions::scaledCopy): `size` gets the upright full size and returns the copy's.
    void setScaledCopy(std::function<platform::PixelSize(platform::PixelSize)> size) {
        scaledCopy_ = std::move(size);
    }
    void clear();

    bool loaded() const { return loaded_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {width_, height_}; }
    int bitDepth() const { return bitDepth_; }
    bool usesObjectPicture() const { return usesObjectPicture_; }
    const std::string& lastError() const { return lastError_; }

    // The decoded picture (possibly smaller than width x height, see load).
    const platform::RgbaImage& picture() const { return picture_; }
    // The decoded picture handed over without a copy; picture() is empty afterwards.
    platform::RgbaImage takePicture() {
        platform::RgbaImage taken = std::move(picture_);
        picture_ = {};
        return taken;
    }
    // The scaled copy, when the decoder made one (else empty), handed over without a copy.
    platform::RgbaImage takeScaledCopy() {
        platform::RgbaImage taken = std::move(scaled_);
        scaled_ = {};
        return taken;
    }
    // The picture at exactly the size, for drawing it stretched into a rectangle of that size.
    platform::RgbaImage pictureAt(Size size) const;

    // Drawing: the rectangle the picture occupies, remembered as the draw rectangle.
    Rect drawStretched(Rect target);
    Rect drawFitted(Rect target);
    const Rect& drawRect() const { return drawRect_; }

private:
    bool loadFromResource(std::string_view path);
    bool loadObjectPicture(std::string_view path, platform::DecodeOptions options);
    bool loadWithKit(std::string_view path, const platform::DecodeOptions& options);
    bool takeObjectPicture(std::span<const std::uint8_t> bytes,
                           const platform::DecodeOptions& options);
    void fail(std::string text, bool shown);

    std::string password_;
    platform::Prompter* errorPrompter_ = nullptr;
    platform::RgbaImage picture_;
    platform::RgbaImage scaled_;
    bool usesObjectPicture_ = false;
    int width_ = 0;
    int height_ = 0;
    int bitDepth_ = 0;
    bool loaded_ = false;
    bool finerScales_ = false;
    bool twoThreads_ = false;
    std::function<platform::PixelSize(platform::PixelSize)> scaledCopy_;
    std::string lastError_;
    Rect drawRect_;
};

// The loader a path goes to.
enum class PictureLoader { Resource, ObjectPicture, ImagingKit };
PictureLoader pictureLoaderFor(std::string_view path);

// The error texts of the object-picture and resource loaders are kPictureInterfaceNotSupported,
// kPictureNoMemory and kPictureResourceNotFound of the string table, shown under
// kPictureErrorCaption.

} // namespace quillet
