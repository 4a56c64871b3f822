// What loading a thumbnail produces: everything of a grid cell that comes from its file. The
// production run makes these on its worker thread and hands them to the list's owner.
#pragma once

#include "editor/views/Geometry.h"
#include "platform/imaging/RgbaImage.h"
#include "platform/imaging/ThumbnailCache.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quillet {

enum class ThumbKind { Image = 0, VideoClip = 1, SubShow = 2 };

// From the file name: ".INI" (any case) is a sub-show, ".AVI" a video clip, anything else an image.
ThumbKind thumbKindFromName(std::string_view path);

// The grey of cells and of a picture's background.
inline constexpr platform::Rgba kThumbGrey{0x80, 0x80, 0x80, 255};

struct ThumbContent {
    ThumbKind kind = ThumbKind::Image;
    int innerWidth = 0; // cell size - 5
    int innerHeight = 0;
    Point pictureOffset; // (inner size - picture size) / 2 + 2
    Size pictureSize;    // of the thumbnail bitmap
    Size sourceSize;     // of the image or the clip's frame; 0 x 0 when the file gave none
    std::uint64_t fileSize = 0;
    std::int64_t modifiedNs = 0;
    bool loaded = false;
    std::string label; // the tool-tip text; empty when the file does not exist
    // Shared and never changed once made, so that copies of an item share one bitmap.
    std::shared_ptr<const platform::RgbaImage> picture;
};

// The size of an image's thumbnail in a cell with inner size I: a picture smaller than I both
// ways keeps its size; a portrait one (w / h < 1 in whole numbers) gets height I and width
// I / (h / w); any other width I and height I / (w / h), truncated. Never below 1 x 1.
Size thumbPictureSize(Size source, int inner);

// How a run loads its images beyond the cell size and the password.
struct ThumbLoadOptions {
    // The thumbnail cache the desktops share; null when the user switched it off. A valid
    // thumbnail there is used instead of decoding the file, and what is decoded is stored
    // there. Scrambled images never go near it: their pictures must not leave the program.
    std::shared_ptr<const platform::ThumbnailCache> cache;
    // Physical pixels per logical pixel of the screen the picture is for; above 1 the picture
    // is made that much larger (never beyond the source), while the cell geometry stays logical.
    double pixelRatio = 1.0;
    // Called on the loading thread just before a picture is decoded from its file; never for
    // a thumbnail found in the cache. A run lowers the thread's priority there: decoding is
    // the heavy work, a cached thumbnail costs a fraction of a millisecond.
    std::function<void()> beforeDecode = nullptr;
};

// Loads one item at cell size T; password for scrambled images.
ThumbContent loadThumbContent(std::string_view path, Size cell, const std::string& password,
                              const ThumbLoadOptions& options = {});

// Whether a loaded item's file changed since (returns true) and how: when it is gone the item
// goes back to not loaded (empty content with its kind); when its time differs it is loaded
// again into `reloaded`.
bool thumbNeedsUpdate(std::string_view path, const ThumbContent& current, Size cell,
                      const std::string& password, ThumbContent& reloaded,
                      const ThumbLoadOptions& options = {});

} // namespace quillet
