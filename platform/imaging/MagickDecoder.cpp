// BMP, DIB, ICO, PCX, PCD, PSD, TGA and WMF through ImageMagick's MagickCore.
//
// ImageMagick can read hundreds of formats, some of them through outside programs. It is only
// ever handed bytes together with the one coder we chose from the signature or the extension
// ("BMP:" and so on), so it never guesses a format and never opens a path of its own.
#include "platform/imaging/FormatDecoders.h"
#include "platform/text/PlatformTexts.h"

#include <algorithm>
#include <magick/MagickCore.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace platform::imaging_detail {
namespace {

void startMagickOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        MagickCoreGenesis("quillet", MagickFalse);
        // Decoding runs on one worker thread already; ImageMagick's own threads would only
        // compete with it.
        SetMagickResourceLimit(ThreadResource, 1);
        SetMagickResourceLimit(AreaResource, static_cast<MagickSizeType>(kMaxDecodedPixels));
    });
}

// The formats that go to MagickCore, each read by the coder of its own name.
constexpr ImageFormat kMagickFormats[] = {ImageFormat::Bmp, ImageFormat::Dib, ImageFormat::Ico,
                                          ImageFormat::Pcx, ImageFormat::Pcd, ImageFormat::Psd,
                                          ImageFormat::Tga, ImageFormat::Wmf};

bool isMagickFormat(ImageFormat format) {
    return std::find(std::begin(kMagickFormats), std::end(kMagickFormats), format) !=
           std::end(kMagickFormats);
}

struct ImageInfoRelease {
    void operator()(ImageInfo* info) const { DestroyImageInfo(info); }
};
struct ExceptionRelease {
    void operator()(ExceptionInfo* exception) const { DestroyExceptionInfo(exception); }
};
struct ImageListRelease {
    void operator()(Image* images) const { DestroyImageList(images); }
};

std::string magickError(const ExceptionInfo* exception, const std::string& coder) {
    std::string text = coder + ": ";
    if (exception && exception->reason) {
        text += exception->reason;
        if (exception->description) text += std::string(" (") + exception->description + ")";
    } else {
        text += platformText(PlatformText::ImageCannotBeRead);
    }
    return text;
}

int bitsPerPixel(const Image& image) {
    if (image.storage_class == PseudoClass && image.colors > 0 && image.colors <= 256)
        return image.colors <= 2 ? 1 : image.colors <= 16 ? 4 : 8;
    const int channels = (image.colorspace == GRAYColorspace ? 1 : 3) + (image.matte ? 1 : 0);
    return static_cast<int>(image.depth) * channels;
}

// Icons hold several sizes; the largest is the one worth showing.
Image* largestFrame(Image* images) {
    Image* best = images;
    for (Image* frame = images; frame; frame = GetNextImageInList(frame)) {
        if (static_cast<double>(frame->columns) * frame->rows >
            static_cast<double>(best->columns) * best->rows)
            best = frame;
    }
    return best;
}

} // namespace

DecodeResult decodeWithMagick(std::span<const std::uint8_t> bytes, ImageFormat format,
                              const DecodeOptions&) {
    if (!isMagickFormat(format))
        return decodeFailure(std::string(platformText(PlatformText::ImageFormatUnknown)));
    const std::string coder(formatName(format));
    if (bytes.empty())
        return decodeFailure(coder + ": " +
                             std::string(platformText(PlatformText::ImageFileEmpty)));
    startMagickOnce();

    std::unique_ptr<ImageInfo, ImageInfoRelease> info(AcquireImageInfo());
    std::unique_ptr<ExceptionInfo, ExceptionRelease> exception(AcquireExceptionInfo());
    if (!info || !exception)
        return decodeFailure(std::string(platformText(PlatformText::ImageOutOfMemory)));
    std::snprintf(info->magick, sizeof info->magick, "%s", coder.c_str());
    std::snprintf(info->filename, sizeof info->filename, "%s:picture", coder.c_str());
    info->affirm = MagickTrue;
    info->ping = MagickFalse;
    // Metafiles have no pixel size of their own; they are rendered at the screen's 96 dots per
    // inch, as the Windows picture object sizes them.
    if (format == ImageFormat::Wmf) CloneString(&info->density, "96x96");

    std::unique_ptr<Image, ImageListRelease> images(
        BlobToImage(info.get(), bytes.data(), bytes.size(), exception.get()));
    if (!images || exception->severity >= ErrorException)
        return decodeFailure(magickError(exception.get(), coder));
    Image* frame = largestFrame(images.get());
    // Photo CD stores YCC, Photoshop files may be CMYK: hand every picture over as sRGB.
    if (frame->colorspace != sRGBColorspace && frame->colorspace != RGBColorspace &&
        frame->colorspace != GRAYColorspace && !TransformImageColorspace(frame, sRGBColorspace))
        return decodeFailure(magickError(&frame->exception, coder));
    if (!sizeAllowed(static_cast<std::int64_t>(frame->columns),
                     static_cast<std::int64_t>(frame->rows)))
        return decodeFailure(tooLargeText(static_cast<std::int64_t>(frame->columns),
                                          static_cast<std::int64_t>(frame->rows)));

    DecodedImage out;
    out.format = format;
    out.bitDepth = bitsPerPixel(*frame);
    out.image = RgbaImage(static_cast<int>(frame->columns), static_cast<int>(frame->rows));
    out.sourceSize = out.image.size();
    if (!ExportImagePixels(frame, 0, 0, frame->columns, frame->rows, "RGBA", CharPixel,
                           out.image.data(), exception.get()))
        return decodeFailure(magickError(exception.get(), coder));
    // Without an alpha channel the opacity values are undefined: the picture is opaque.
    if (!frame->matte) {
        std::uint8_t* p = out.image.data();
        for (std::size_t i = 3; i < out.image.byteCount(); i += 4)
            p[i] = 255;
    }
    return {std::move(out), {}};
}

} // namespace platform::imaging_detail
