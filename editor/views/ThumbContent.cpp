#include "editor/views/ThumbContent.h"

#include "editor/views/CAviHeaderInfo.h"
#include "editor/views/CPictureHolder.h"
#include "editor/views/FileFacts.h"
#include "editor/views/ProgramResources.h"
#include "editor/views/ThumbTexts.h"
#include "platform/imaging/ImageTransforms.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace quillet {
namespace {

Point centredOffset(Size picture, int innerWidth, int innerHeight) {
    return {(innerWidth - picture.width) / 2 + 2, (innerHeight - picture.height) / 2 + 2};
}

// The cell pictures of clips and sub-shows.
bool takeProgramBitmap(int id, ThumbContent& content) {
    CPictureHolder holder;
    char path[32];
    std::snprintf(path, sizeof path, "RESSOURCE:%05d:BITMAP", id);
    if (!holder.load(path)) return false;
    content.pictureSize = holder.size();
    content.picture = std::make_shared<const platform::RgbaImage>(holder.picture());
    content.pictureOffset =
        centredOffset(content.pictureSize, content.innerWidth, content.innerHeight);
    content.loaded = true;
    return true;
}

void loadImage(std::string_view path, const std::string& password, double pixelRatio,
               ThumbContent& content) {
    const int inner = content.innerWidth;
    // The bitmap fits the cell's inner size in physical pixels; the source's size is the limit.
    const int physicalInner =
        pixelRatio > 1.0 ? static_cast<int>(std::lround(inner * pixelRatio)) : inner;
    CPictureHolder holder;
    holder.setPassword(password);
    // Decode no larger than the thumbnail needs: a JPEG then costs a fraction of a full decode.
    const bool ok = holder.load(path, [physicalInner](platform::PixelSize upright) {
        const Size target = thumbPictureSize({upright.width, upright.height}, physicalInner);
        return platform::PixelSize{target.width, target.height};
    });
    if (!ok) return;
    content.sourceSize = holder.size();
    content.pictureSize = thumbPictureSize(content.sourceSize, inner);
    content.pictureOffset =
        centredOffset(content.pictureSize, content.innerWidth, content.innerHeight);
    // The bitmap is grey first and the picture is drawn over it, so transparent parts stay grey.
    const Size bitmapSize = physicalInner == inner
                                ? content.pictureSize
                                : thumbPictureSize(content.sourceSize, physicalInner);
    content.picture = std::make_shared<const platform::RgbaImage>(
        platform::flattenedOnto(holder.pictureAt(bitmapSize), kThumbGrey));
    content.loaded = !content.picture->empty();
}

} // namespace

ThumbKind thumbKindFromName(std::string_view path) {
    if (platform::endsWithNoCase(path, ".INI")) return ThumbKind::SubShow;
    if (platform::endsWithNoCase(path, ".AVI")) return ThumbKind::VideoClip;
    return ThumbKind::Image;
}

Size thumbPictureSize(Size source, int inner) {
    const int w = source.width;
    const int h = source.height;
    if (w <= 0 || h <= 0 || inner <= 0) return {0, 0};
    if (w < inner && h < inner) return source;
    Size picture;
    if (w / h < 1) { // portrait
        picture.height = inner;
        picture.width = static_cast<int>(inner / (static_cast<double>(h) / w));
    } else {
        picture.width = inner;
        picture.height = static_cast<int>(inner / (static_cast<double>(w) / h));
    }
    // A picture a thousand times longer than wide would round to nothing.
    picture.width = std::max(picture.width, 1);
    picture.height = std::max(picture.height, 1);
    return picture;
}

ThumbContent loadThumbContent(std::string_view path, Size cell, const std::string& password,
                              double pixelRatio) {
    ThumbContent content;
    content.kind = thumbKindFromName(path);
    content.innerWidth = cell.width - 5;
    content.innerHeight = cell.height - 5;
    const FileFacts facts = readFileFacts(path);
    try {
        switch (content.kind) {
        case ThumbKind::SubShow:
            takeProgramBitmap(kSubShowBitmap, content);
            break;
        case ThumbKind::VideoClip: {
            CAviHeaderInfo clip;
            if (facts.exists && clip.read(path)) {
                content.sourceSize = {clip.width, clip.height};
                takeProgramBitmap(kVideoClipBitmap, content);
            }
            break;
        }
        case ThumbKind::Image:
            if (facts.exists) loadImage(path, password, pixelRatio, content);
            break;
        }
    } catch (const std::bad_alloc&) {
        // Not enough memory for this picture: the cell stays an empty frame.
        content.loaded = false;
        content.picture.reset();
    }
    content.fileSize = facts.size;
    content.modifiedNs = facts.modifiedNs;
    if (facts.exists)
        content.label = thumbLabel(path, facts.size, facts.created, content.sourceSize.width,
                                   content.sourceSize.height);
    return content;
}

bool thumbNeedsUpdate(std::string_view path, const ThumbContent& current, Size cell,
                      const std::string& password, ThumbContent& reloaded, double pixelRatio) {
    const FileFacts facts = readFileFacts(path);
    if (!facts.exists) {
        reloaded = ThumbContent{};
        reloaded.kind = current.kind;
        reloaded.innerWidth = current.innerWidth;
        reloaded.innerHeight = current.innerHeight;
        return true;
    }
    if (facts.modifiedNs == current.modifiedNs) return false;
    reloaded = loadThumbContent(path, cell, password, pixelRatio);
    return true;
}

} // namespace quillet
