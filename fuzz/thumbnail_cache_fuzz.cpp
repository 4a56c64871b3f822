// libs: quillet_core
// Arbitrary bytes as the desktops' cached thumbnail of a picture (other programs write those
// files too): the PNG text reader, the Thumb::URI / Thumb::MTime / Thumb::Size checks and the
// grid's use of a thumbnail that passes them. The picture is kPhoto, written once with a fixed
// time, so that seeds carrying its facts (file:///tmp/quillet-thumbnail-fuzz/photo.png, MTime
// 1700000000, Size of the file) reach the pixels; the cache itself lives in a private folder.
#include "editor/views/ThumbContent.h"
#include "platform/imaging/PngText.h"
#include "platform/imaging/ThumbnailCache.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kPhotoFolder = "/tmp/quillet-thumbnail-fuzz";
constexpr const char* kPhoto = "/tmp/quillet-thumbnail-fuzz/photo.png";
constexpr std::int64_t kPhotoSeconds = 1'700'000'000;

// The cache's folder, removed when the run ends.
struct PrivateFolder {
    std::filesystem::path path;
    ~PrivateFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::filesystem::path& cacheFolder() {
    static const PrivateFolder folder{[] {
        std::string pattern = "/tmp/quillet-thumbnail-cache-XXXXXX";
        return std::filesystem::path(::mkdtemp(pattern.data()));
    }()};
    return folder.path;
}

struct Setup {
    std::shared_ptr<const platform::ThumbnailCache> cache;
    std::filesystem::path normal;
    std::filesystem::path failure;
    platform::FileStamp stamp;
};

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const Setup& setup() {
    static const Setup made = [] {
        Setup s;
        std::filesystem::create_directories(kPhotoFolder);
        // A real (and small: quick to decode) picture, so that a miss decodes it and writes the
        // cache as the grid does.
        const auto photo =
            platform::encodePngWithTexts(platform::RgbaImage(8, 6, {200, 40, 90, 255}), {}, 1);
        if (!photo) std::abort();
        writeFile(kPhoto, *photo);
        const timespec times[2] = {{kPhotoSeconds, 0}, {kPhotoSeconds, 0}};
        if (::utimensat(AT_FDCWD, kPhoto, times, 0) != 0) std::abort();
        s.stamp = {kPhotoSeconds, photo->size()};
        s.cache = std::make_shared<const platform::ThumbnailCache>(cacheFolder() / "t", "quillet");
        const std::string uri = platform::ThumbnailCache::fileUri(kPhoto);
        s.normal = s.cache->pathFor(uri, 128);
        s.failure = s.cache->failurePathFor(uri);
        std::filesystem::create_directories(s.normal.parent_path());
        std::filesystem::create_directories(s.failure.parent_path());
        return s;
    }();
    return made;
}

} // namespace

// A thumbnail's reading needs a few megabytes (a picture of at most 1024 x 1024); an allocation
// far beyond that for a few bytes of input is a finding (-malloc_limit_mb), unless the command
// line sets another limit.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> arguments(*argv, *argv + *argc);
    static char limit[] = "-malloc_limit_mb=64";
    for (char* argument : arguments)
        if (std::string_view(argument).starts_with("-malloc_limit_mb=")) return 0;
    arguments.insert(arguments.begin() + 1, limit);
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Setup& s = setup();

    // Every text the reader finds, whatever the checks say.
    const auto all = platform::decodePngWithTexts({data, size}, nullptr,
                                                  platform::ThumbnailCache::kClassPixels.back());
    if (all && (all->image.empty() ||
                all->image.byteCount() !=
                    static_cast<std::size_t>(all->image.width()) * all->image.height() * 4))
        std::abort();

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    writeFile(s.normal, bytes);
    writeFile(s.failure, bytes);
    const auto found = s.cache->find(kPhoto, s.stamp, 100);
    if (found) {
        if (!all || found->image.size() != all->image.size() || found->classPixels != 128)
            std::abort();
        if (found->image.width() > 128 || found->image.height() > 128) std::abort();
        if ((found->sourceSize.width > 0) != (found->sourceSize.height > 0)) std::abort();
    }
    (void)s.cache->knownFailure(kPhoto, s.stamp);

    // The grid's cell: a thumbnail that passes is scaled into the cell, else the photo is
    // decoded (and stored over the input, which the next run writes again).
    quillet::ThumbLoadOptions options;
    options.cache = s.cache;
    const quillet::ThumbContent content =
        quillet::loadThumbContent(kPhoto, {100, 100}, "", options);
    if (content.loaded) {
        if (!content.picture || content.picture->width() > content.innerWidth ||
            content.picture->height() > content.innerHeight)
            std::abort();
    }
    return 0;
}
