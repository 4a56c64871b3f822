/*
 * Turns a file path into a grid cell's content. The name picks the kind: sub-shows and clips get a
 * program bitmap, while images are decoded or taken from the shared thumbnail cache, scaled to the
 * cell's inner size and flattened onto grey. File facts are read once per load and feed the cache
 * stamp, the stored size and time, and the label.
 */
#include "editor/views/ThumbContent.h"

#include "editor/model/ScrambledFile.h"
#include "editor/views/FileFacts.h"
#include "editor/views/ThumbTexts.h"
#include "editor/views/clips/CAviHeaderInfo.h"
#include "editor/views/pictures/CPictureHolder.h"
#include "editor/views/pictures/ProgramResources.h"
#include "platform/imaging/ImageTransforms.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace quillet {
namespace {

// The +2 puts the picture inside the cell's frame. Example: inner 95 x 95 and a 95 x 71 picture
// give offset (2, 14).
Point centredOffset(Size picture, int innerWidth, int innerHeight) {
    return {(innerWidth - picture.width) / 2 + 2, (innerHeight - picture.height) / 2 + 2};
}

// The cell pictures of clips and sub-shows.
bool takeProgramBitmap(int id, ThumbContent& content) {
    // The id is zero-padded to five digits in the path. On failure content is unchanged, so the
    // cell stays unloaded; sourceSize is never touched here.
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

// The picture of a cell from a larger one: scaled to the picture size (in physical pixels,
// `physicalInner` for the inner width), on grey, so that transparent parts stay grey.
void takePicture(const platform::RgbaImage& from, Size source, int physicalInner,
                 ThumbContent& content) {
    // pictureSize and offset stay in logical pixels for the layout, while the bitmap may be
    // larger. Example: source 4000 x 3000, inner 95 and physical inner 190 give pictureSize 95 x
    // 71 and bitmap 190 x 142.
    content.sourceSize = source;
    content.pictureSize = thumbPictureSize(source, content.innerWidth);
    content.pictureOffset =
        centredOffset(content.pictureSize, content.innerWidth, content.innerHeight);
    const Size bitmap = physicalInner == content.innerWidth
                            ? content.pictureSize
                            : thumbPictureSize(source, physicalInner);
    content.picture = std::make_shared<const platform::RgbaImage>(platform::flattenedOnto(
        platform::resampled(from, bitmap.width, bitmap.height), kThumbGrey));
    content.loaded = !content.picture->empty();
}

platform::FileStamp stampOf(const FileFacts& facts) {
    // Integer division truncates toward zero, so a negative time that is not a whole second is
    // moved down one: -1.5 s becomes -2, the floor that st_mtime holds.
    std::int64_t seconds = facts.modifiedNs / 1'000'000'000;
    if (facts.modifiedNs < 0 && facts.modifiedNs % 1'000'000'000 != 0) --seconds; // st_mtime
    return {seconds, facts.size};
}

void loadImage(std::string_view path, const std::string& password, const FileFacts& facts,
               const ThumbLoadOptions& options, ThumbContent& content) {
    const int inner = content.innerWidth;
    // The bitmap fits the cell's inner size in physical pixels; the source's size is the limit.
    const int physicalInner = options.pixelRatio > 1.0
                                  ? static_cast<int>(std::lround(inner * options.pixelRatio))
                                  : inner;
    // Scrambled pictures must not leave the program: no cache for them, either way.
    const platform::ThumbnailCache* cache =
        isScrambledFileName(path) ? nullptr : options.cache.get();
    const std::filesystem::path file = platform::toFsPath(path);
    const platform::FileStamp stamp = stampOf(facts);
    if (cache) {
        // A thumbnail that says how large its picture is serves at once; one without that
        // (another program's) is made again, so the label and the cell's size are right.
        if (auto found = cache->find(file, stamp, physicalInner);
            found && found->sourceSize.width > 0) {
            takePicture(found->image, {found->sourceSize.width, found->sourceSize.height},
                        physicalInner, content);
            return;
        }
        // A file the cache already failed on at this stamp is not decoded again; the content stays
        // unloaded.
        if (cache->knownFailure(file, stamp)) return;
    }
    const int classPixels = cache ? platform::ThumbnailCache::classFor(physicalInner) : 0;

    if (options.beforeDecode) options.beforeDecode();
    CPictureHolder holder;
    holder.setPassword(password);
    // Decode no larger than the thumbnail (and the cache's picture) needs: a JPEG then costs a
    // fraction of a full decode.
    const bool ok = holder.load(path, [physicalInner, classPixels](platform::PixelSize upright) {
        // The decoder gets the upright size and is asked for the larger, each way, of the
        // thumbnail's physical size and the cache's fitted size, so one decode serves both.
        const Size target = thumbPictureSize({upright.width, upright.height}, physicalInner);
        const platform::PixelSize cached =
            platform::ThumbnailCache::fittedSize(upright, classPixels);
        return platform::PixelSize{std::max(target.width, cached.width),
                                   std::max(target.height, cached.height)};
    });
    if (!ok) {
        // The failure is recorded under this stamp, so later loads skip the decode until the
        // file's time or size changes.
        if (cache) cache->storeFailure(file, stamp);
        return;
    }
    takePicture(holder.picture(), holder.size(), physicalInner, content);
    if (cache && classPixels > 0 && content.loaded) {
        const platform::PixelSize source{holder.width(), holder.height()};
        const platform::PixelSize fitted =
            platform::ThumbnailCache::fittedSize(source, classPixels);
        const platform::RgbaImage& decoded = holder.picture();
        // Stored only when the decoded picture is at least the cache's fitted size, so a cached
        // thumbnail is never scaled up from a smaller decode.
        if (decoded.width() >= fitted.width && decoded.height() >= fitted.height)
            cache->store(file, stamp, platform::resampled(decoded, fitted.width, fitted.height),
                         source, classPixels);
    }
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
    // Example: 80 x 60 in inner 95 keeps its size, but 80 x 200 does not, because one side reaches
    // the inner size.
    if (w < inner && h < inner) return source;
    Size picture;
    // w / h is whole-number division, so any taller-than-wide picture gives 0. Example: 300 x 400
    // at inner 95 gets 71 x 95, and a square one takes the other branch and gets 95 x 95.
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
                              const ThumbLoadOptions& options) {
    ThumbContent content;
    content.kind = thumbKindFromName(path);
    content.innerWidth = cell.width - 5;
    content.innerHeight = cell.height - 5;
    const FileFacts facts = readFileFacts(path);
    try {
        switch (content.kind) {
        // A sub-show gets its bitmap whether or not the file exists. A clip needs an existing file
        // and a readable header, which also supplies sourceSize for the label.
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
            if (facts.exists) loadImage(path, password, facts, options, content);
            break;
        }
    } catch (const std::bad_alloc&) {
        // Not enough memory for this picture: the cell stays an empty frame.
        content.loaded = false;
        content.picture.reset();
    }
    // Size and time are kept even when loading failed, since thumbNeedsUpdate compares the time.
    // The label needs an existing file and gets a 0 x 0 sourceSize for sub-shows.
    content.fileSize = facts.size;
    content.modifiedNs = facts.modifiedNs;
    if (facts.exists)
        content.label = thumbLabel(path, facts.size, facts.created, content.sourceSize.width,
                                   content.sourceSize.height);
    return content;
}

bool thumbNeedsUpdate(std::string_view path, const ThumbContent& current, Size cell,
                      const std::string& password, ThumbContent& reloaded,
                      const ThumbLoadOptions& options) {
    const FileFacts facts = readFileFacts(path);
    if (!facts.exists) {
        reloaded = ThumbContent{};
        reloaded.kind = current.kind;
        reloaded.innerWidth = current.innerWidth;
        reloaded.innerHeight = current.innerHeight;
        return true;
    }
    // Only the modification time is compared: a size change with the same time does not reload.
    if (facts.modifiedNs == current.modifiedNs) return false;
    reloaded = loadThumbContent(path, cell, password, options);
    return true;
}

} // namespace quillet
