/*
 * Implements the shared desktop thumbnail cache on top of the PngText functions. store turns a
 * file's URI, modification time and size into tEXt chunks, encodes the fitted picture and hands it
 * to writeFile. find reads candidate PNGs from the smallest adequate size folder upward, and
 * describesFile rejects stale ones before any pixels are decoded. Failures are stored and looked
 * up the same way, as a 1 x 1 picture under fail/<program>/. The only mutable shared state is the
 * counter that keeps temporary names apart.
 */
#include "platform/imaging/ThumbnailCache.h"

#include "platform/file/AtomicFile.h"
#include "platform/imaging/PngText.h"
#include "platform/system/UserFolders.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::string_view kUriKey = "Thumb::URI";
constexpr std::string_view kMTimeKey = "Thumb::MTime";
constexpr std::string_view kSizeKey = "Thumb::Size";
constexpr std::string_view kWidthKey = "Thumb::Image::Width";
constexpr std::string_view kHeightKey = "Thumb::Image::Height";
// A thumbnail larger than this is no thumbnail; it is not read.
constexpr std::uintmax_t kMaxThumbnailBytes = 32u << 20;

// The whole text must be the number: "", "12x" and " 12" give nullopt. A leading '-' is accepted
// only for signed types.
template <typename Number> std::optional<Number> parseNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The first text with the key wins if a writer repeated it.
const std::string* findText(const std::vector<PngText>& texts, std::string_view key) {
    for (const PngText& text : texts)
        if (text.key == key) return &text.value;
    return nullptr;
}

// The rules a thumbnail's texts must meet for the file as it is now.
bool describesFile(const std::vector<PngText>& texts, std::string_view uri, FileStamp stamp) {
    const std::string* storedUri = findText(texts, kUriKey);
    const std::string* storedTime = findText(texts, kMTimeKey);
    // URI and MTime are required. An MTime that does not parse gives nullopt, which never equals
    // the stamp, so such a thumbnail is rejected.
    if (!storedUri || !storedTime || *storedUri != uri) return false;
    if (parseNumber<std::int64_t>(*storedTime) != stamp.modifiedSeconds) return false;
    // Size is optional: it is compared only when the writer stored it.
    if (const std::string* storedSize = findText(texts, kSizeKey))
        if (parseNumber<std::uint64_t>(*storedSize) != stamp.size) return false;
    return true;
}

std::vector<PngText> textsFor(std::string_view uri, FileStamp stamp, PixelSize source) {
    std::vector<PngText> texts{{std::string(kUriKey), std::string(uri)},
                               {std::string(kMTimeKey), std::to_string(stamp.modifiedSeconds)},
                               {std::string(kSizeKey), std::to_string(stamp.size)},
                               {"Software", "Quillet"}};
    // The source size is written only when it is known. storeFailure passes 0 x 0, so failure
    // records carry no image size.
    if (source.width > 0 && source.height > 0) {
        texts.push_back({std::string(kWidthKey), std::to_string(source.width)});
        texts.push_back({std::string(kHeightKey), std::to_string(source.height)});
    }
    return texts;
}

// A folder of the cache: made with mode 0700 when missing (one that exists keeps its mode).
bool makePrivateFolder(const std::filesystem::path& folder, std::string* error) {
    // EEXIST counts as success, so a folder that already exists keeps its mode.
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return true;
    if (error) *error = folder.string() + ": " + std::strerror(errno);
    return false;
}

// Shared by every cache in the process. Together with the process id, it gives each thread's
// temporary file its own name.
std::atomic<unsigned> temporaryCounter{0};

} // namespace

// The root is normalised so that isInside can compare it by string prefix.
ThumbnailCache::ThumbnailCache(std::filesystem::path root, std::string program)
    : root_(std::move(root).lexically_normal()), program_(std::move(program)) {}

std::filesystem::path ThumbnailCache::defaultRoot() {
    return cacheHome() / "thumbnails";
}

// Relative paths and paths GLib cannot convert both give an empty URI. Callers treat that as "no
// thumbnail".
std::string ThumbnailCache::fileUri(const std::filesystem::path& absolute) {
    if (!absolute.is_absolute()) return {};
    gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, nullptr);
    if (!uri) return {};
    std::string out(uri);
    g_free(uri);
    return out;
}

// GLib returns 32 lowercase hex digits, which must be freed with g_free.
std::string ThumbnailCache::fileNameFor(std::string_view uri) {
    gchar* md5 = g_compute_checksum_for_data(
        G_CHECKSUM_MD5, reinterpret_cast<const guchar*>(uri.data()), uri.size());
    std::string out = std::string(md5) + ".png";
    g_free(md5);
    return out;
}

// Classes are tried smallest first. 200 gives 256, 1024 gives 1024 and 1025 gives 0. A request of
// 0 or less gives 128.
int ThumbnailCache::classFor(int pixels) {
    for (const int size : kClassPixels)
        if (size >= pixels) return size;
    return 0;
}

std::string_view ThumbnailCache::className(int classPixels) {
    switch (classPixels) {
    case 128:
        return "normal";
    case 256:
        return "large";
    case 512:
        return "x-large";
    case 1024:
        return "xx-large";
    default:
        return {};
    }
}

// The longer side becomes classPixels and the other is scaled in 64 bits, truncated, with at least
// 1. For example, 4000 x 3000 into 256 gives 256 x 192, and 100 x 3000 into 128 gives 4 x 128.
PixelSize ThumbnailCache::fittedSize(PixelSize source, int classPixels) {
    if (source.width <= 0 || source.height <= 0 || classPixels <= 0) return {};
    if (source.width <= classPixels && source.height <= classPixels) return source;
    if (source.width >= source.height)
        return {classPixels, std::max(1, static_cast<int>(static_cast<std::int64_t>(source.height) *
                                                          classPixels / source.width))};
    return {std::max(1, static_cast<int>(static_cast<std::int64_t>(source.width) * classPixels /
                                         source.height)),
            classPixels};
}

std::filesystem::path ThumbnailCache::pathFor(std::string_view uri, int classPixels) const {
    return root_ / std::string(className(classPixels)) / fileNameFor(uri);
}

std::filesystem::path ThumbnailCache::failurePathFor(std::string_view uri) const {
    return root_ / "fail" / program_ / fileNameFor(uri);
}

// The trailing slash keeps a sibling such as thumbnails-old from matching the root.
bool ThumbnailCache::isInside(const std::filesystem::path& file) const {
    const std::string folder = root_.string() + "/";
    return file.lexically_normal().string().starts_with(folder);
}

std::optional<CachedThumbnail> ThumbnailCache::find(const std::filesystem::path& file,
                                                    FileStamp stamp, int pixels) const {
    const std::string uri = fileUri(file);
    const int smallest = classFor(pixels);
    if (uri.empty() || smallest == 0 || isInside(file)) return std::nullopt;
    // Missing, oversized, stale or damaged candidates are skipped, and the next larger class is
    // tried.
    for (const int size : kClassPixels) {
        if (size < smallest) continue;
        const std::optional<std::string> bytes =
            readRegularFile(pathFor(uri, size), kMaxThumbnailBytes);
        if (!bytes) continue;
        // A picture larger than its folder's size is no thumbnail (a damaged header may claim
        // any size, whose pixels would be allocated before the data runs out).
        std::optional<PngWithTexts> png = decodePngWithTexts(
            {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()},
            [&](const std::vector<PngText>& texts) { return describesFile(texts, uri, stamp); },
            size);
        if (!png) continue;
        CachedThumbnail found;
        found.classPixels = size;
        const std::string* width = findText(png->texts, kWidthKey);
        const std::string* height = findText(png->texts, kHeightKey);
        // The source size is kept only when both texts parse to positive numbers; otherwise it
        // stays 0 x 0.
        if (width && height) {
            found.sourceSize = {parseNumber<int>(*width).value_or(0),
                                parseNumber<int>(*height).value_or(0)};
            if (found.sourceSize.width <= 0 || found.sourceSize.height <= 0) found.sourceSize = {};
        }
        found.image = std::move(png->image);
        return found;
    }
    return std::nullopt;
}

bool ThumbnailCache::writeFile(const std::filesystem::path& target, const std::string& bytes,
                               std::string* error) const {
    const std::filesystem::path folder = target.parent_path();
    std::error_code ec;
    // Only the root's parents are created with the usual mode, and a failure here is ignored. The
    // cache folders below are made private one at a time.
    std::filesystem::create_directories(root_.parent_path(), ec);
    if (!makePrivateFolder(root_, error)) return false;
    // For a size folder the parent is the root, which was handled just before this.
    if (folder.parent_path() != root_ && !makePrivateFolder(folder.parent_path(), error))
        return false; // fail/ above fail/<program>/
    if (!makePrivateFolder(folder, error)) return false;

    // A temporary name of our own in the same folder, then one rename: readers see the old
    // thumbnail or the new one, never a part.
    const std::filesystem::path temporary =
        folder / (target.filename().string() + "." + std::to_string(::getpid()) + "." +
                  std::to_string(temporaryCounter.fetch_add(1)) + ".tmp");
    // O_EXCL refuses a name that already exists, so a leftover file or link is never written
    // through.
    UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.valid()) {
        if (error) *error = temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    // 0600 whatever the umask says.
    bool ok = ::fchmod(fd.get(), 0600) == 0 && writeAll(fd.get(), bytes) && fd.close();
    // rename replaces the target in one step within the same folder.
    if (ok) ok = ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        if (error) *error = target.string() + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
    }
    return ok;
}

bool ThumbnailCache::store(const std::filesystem::path& file, FileStamp stamp,
                           const RgbaImage& picture, PixelSize sourceSize, int classPixels,
                           std::string* error) const {
    const std::string uri = fileUri(file);
    // classPixels must be one of the four classes, because className gives a folder only for
    // those.
    if (uri.empty() || className(classPixels).empty() || isInside(file)) return false;
    const std::optional<std::string> bytes =
        encodePngWithTexts(picture, textsFor(uri, stamp, sourceSize), 1, error);
    return bytes && writeFile(pathFor(uri, classPixels), *bytes, error);
}

bool ThumbnailCache::storeFailure(const std::filesystem::path& file, FileStamp stamp) const {
    const std::string uri = fileUri(file);
    if (uri.empty() || isInside(file)) return false;
    const std::optional<std::string> bytes =
        encodePngWithTexts(RgbaImage(1, 1, {0, 0, 0, 0}), textsFor(uri, stamp, {}), 1);
    return bytes && writeFile(failurePathFor(uri), *bytes, nullptr);
}

bool ThumbnailCache::knownFailure(const std::filesystem::path& file, FileStamp stamp) const {
    const std::string uri = fileUri(file);
    if (uri.empty()) return false;
    // Failure records are small, so at most 1 MiB is read, and the decode rejects pictures above
    // 128 pixels.
    const std::optional<std::string> bytes = readRegularFile(failurePathFor(uri), 1u << 20);
    if (!bytes) return false;
    // A failure is remembered in a 1 x 1 picture.
    return decodePngWithTexts(
               {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()},
               [&](const std::vector<PngText>& texts) { return describesFile(texts, uri, stamp); },
               kClassPixels.front())
        .has_value();
}

} // namespace platform
