// The thumbnail cache that Linux desktops share (the freedesktop.org thumbnail rules):
// $XDG_CACHE_HOME/thumbnails/normal, large, x-large and xx-large hold PNG pictures that fit into
// 128, 256, 512 and 1024 pixels, each named by the MD5 of the file's URI. A thumbnail counts only
// while its Thumb::URI and Thumb::MTime (and Thumb::Size when it has one) still match the file;
// files that could not be made into a picture are remembered under fail/<program>/. Files are
// written to a temporary name in the same folder and renamed, with mode 0600 in folders of mode
// 0700, because the cache shows what the user looked at.
//
// Every member is const and keeps no state, so one cache serves several threads at once.
#pragma once

#include "platform/imaging/RgbaImage.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What a thumbnail is checked against: the file's modification time in whole seconds and size.
struct FileStamp {
    std::int64_t modifiedSeconds = 0;
    std::uint64_t size = 0;
};

struct CachedThumbnail {
    RgbaImage image;
    PixelSize sourceSize; // Thumb::Image::Width and Height; 0 x 0 when the writer left them out
    int classPixels = 0;  // the folder it came from: 128, 256, 512 or 1024
};

class ThumbnailCache {
public:
    // The folder sizes, smallest first.
    static constexpr std::array<int, 4> kClassPixels{128, 256, 512, 1024};

    // root: the "thumbnails" folder; program: the folder name under fail/.
    ThumbnailCache(std::filesystem::path root, std::string program);
    // $XDG_CACHE_HOME/thumbnails (or ~/.cache/thumbnails).
    static std::filesystem::path defaultRoot();

    // "file://" and the absolute path, percent-encoded the way GLib (and with it the desktops'
    // thumbnailers) writes it, so that the names match theirs; empty for a relative path.
    static std::string fileUri(const std::filesystem::path& absolute);
    // The lower-case hexadecimal MD5 of the URI and ".png".
    static std::string fileNameFor(std::string_view uri);
    // The smallest size class not below `pixels` (the picture's longer side wanted, in physical
    // pixels); 0 above the largest.
    static int classFor(int pixels);
    // The folder name of a size class ("normal" ...); empty for none.
    static std::string_view className(int classPixels);
    // The picture size a thumbnail of the class has: fitted into classPixels square keeping its
    // proportions, never enlarged.
    static PixelSize fittedSize(PixelSize source, int classPixels);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path pathFor(std::string_view uri, int classPixels) const;
    std::filesystem::path failurePathFor(std::string_view uri) const;
    // Files inside the cache itself are never given thumbnails.
    bool isInside(const std::filesystem::path& file) const;

    // A valid thumbnail of the file whose longer side is at least `pixels` (or the whole
    // picture when the file is smaller): the smallest class that is enough, else a larger one.
    // A picture larger than its class does not count.
    std::optional<CachedThumbnail> find(const std::filesystem::path& file, FileStamp stamp,
                                        int pixels) const;
    // Stores a picture already fitted into the class (see fittedSize) with the file's facts.
    bool store(const std::filesystem::path& file, FileStamp stamp, const RgbaImage& picture,
               PixelSize sourceSize, int classPixels, std::string* error = nullptr) const;
    // Remembers that the file cannot be made into a picture, and asks whether that is known.
    bool storeFailure(const std::filesystem::path& file, FileStamp stamp) const;
    bool knownFailure(const std::filesystem::path& file, FileStamp stamp) const;

private:
    bool writeFile(const std::filesystem::path& target, const std::string& bytes,
                   std::string* error) const;

    std::filesystem::path root_;
    std::string program_;
};

} // namespace platform
