/*
 * Exercises the on-disk thumbnail cache: how a path becomes an escaped file URI and a hashed PNG
 * name, how a requested pixel count picks a size folder, and how a stored thumbnail carries the
 * source file's URI, modification time, size and picture size as PNG texts. find accepts a
 * thumbnail only while those texts match the given FileStamp and the picture fits its folder, and
 * it prefers the smallest folder that is large enough. Failures live in a separate per-program
 * folder, files inside the cache are refused, and texts are read from either chunk kind, before or
 * after the pixels.
 */
#include "platform/imaging/ThumbnailCache.h"

#include "platform/imaging/PngText.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::FileStamp;
using platform::PixelSize;
using platform::RgbaImage;
using platform::ThumbnailCache;

namespace {

unsigned modeOf(const std::filesystem::path& path) {
    struct stat facts {};
    // Keeps only the permission bits, including setuid, setgid and sticky; a failed stat gives 0,
    // so a missing file never matches an expected mode.
    return ::stat(path.c_str(), &facts) == 0 ? (facts.st_mode & 07777u) : 0u;
}

std::vector<platform::PngText> textsOf(const std::filesystem::path& png) {
    const std::string bytes = testing_support::readFile(png);
    auto read = platform::decodePngWithTexts(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, nullptr);
    return read ? read->texts : std::vector<platform::PngText>{};
}

std::string textOf(const std::vector<platform::PngText>& texts, std::string_view key) {
    for (const auto& text : texts)
        if (text.key == key) return text.value;
    // A marker rather than an empty string, so a missing key cannot pass for a stored empty value.
    return "<none>";
}

// A PNG chunk as another program writes it: length, type, data, CRC-32 of type and data.
std::string pngChunk(std::string_view type, std::string_view data) {
    std::string chunk;
    // Big-endian four-byte length of the data alone; the type and the CRC are not counted.
    for (const int shift : {24, 16, 8, 0})
        chunk += static_cast<char>((data.size() >> shift) & 0xFF);
    chunk += type;
    chunk += data;
    std::uint32_t crc = 0xFFFFFFFFu;
    // The CRC covers type and data only, so the four length bytes are skipped; 0u - (crc & 1u) is
    // all ones when the low bit is set, so the polynomial is XORed in only then.
    for (const char c : chunk.substr(4)) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // Final inversion, then the CRC is appended big-endian like the length.
    crc ^= 0xFFFFFFFFu;
    for (const int shift : {24, 16, 8, 0})
        chunk += static_cast<char>((crc >> shift) & 0xFF);
    return chunk;
}

// An iTXt chunk (UTF-8 text, uncompressed, no language): what a writer uses for texts that are
// not Latin-1.
std::string internationalText(std::string_view key, std::string_view value) {
    // The key's end, not compressed, method 0, no language tag, no translated key.
    std::string data(key);
    // The explicit length 5 matters: built from the literal alone, the string would stop at its
    // first zero byte and add nothing.
    data += std::string("\0\0\0\0\0", 5);
    data += value;
    return pngChunk("iTXt", data);
}

// Nothing here writes the photo itself; tests pass its FileStamp by hand, and its seconds and size
// reappear as the texts 1700000000 and 123456. The 256 x 192 picture fits the 256-pixel folder.
struct CacheFixture : testing::Test {
    testing_support::TempDir dir;
    ThumbnailCache cache{dir / "cache" / "thumbnails", "quillet"};
    std::filesystem::path photo = dir / "photo.jpg";
    FileStamp stamp{1'700'000'000, 123'456};
    RgbaImage picture{256, 192, {10, 200, 30, 255}};
};

} // namespace

TEST(ThumbnailNames, TheNameIsTheMd5OfTheEscapedFileUri) {
    struct Case {
        const char* path;
        const char* uri;
    };
    // Spaces, non-ASCII UTF-8 bytes and the characters %, ;, ? and # become %XX with uppercase
    // hex, while the slashes stay.
    const Case cases[] = {
        {"/home/jens/photos/me.png", "file:///home/jens/photos/me.png"},
        {"/home/jens/my photos/Straße #1.jpg",
         "file:///home/jens/my%20photos/Stra%C3%9Fe%20%231.jpg"},
        {"/tmp/100%;x?.jpg", "file:///tmp/100%25%3Bx%3F.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbnailCache::fileUri(c.path), c.uri) << c.path;
    // The example of the thumbnail rules.
    EXPECT_EQ(ThumbnailCache::fileNameFor("file:///home/jens/photos/me.png"),
              "c6ee772d9e49320e97ec29a7eb5b1697.png");
    // A relative path has no file URI and gives an empty string.
    EXPECT_EQ(ThumbnailCache::fileUri("relative/me.png"), "");
}

TEST(ThumbnailNames, TheSmallestFolderThatIsLargeEnough) {
    // classFor picks the smallest of 128, 256, 512 and 1024 that is at least the given count;
    // above 1024 none fits and it gives 0.
    const std::pair<int, int> cases[] = {{1, 128},    {95, 128},    {128, 128},
                                         {129, 256},  {195, 256},   {295, 512},
                                         {590, 1024}, {1024, 1024}, {1025, 0}};
    for (const auto& [pixels, size] : cases)
        EXPECT_EQ(ThumbnailCache::classFor(pixels), size) << pixels;
    EXPECT_EQ(ThumbnailCache::className(128), "normal");
    EXPECT_EQ(ThumbnailCache::className(256), "large");
    EXPECT_EQ(ThumbnailCache::className(512), "x-large");
    EXPECT_EQ(ThumbnailCache::className(1024), "xx-large");
    // The longer side becomes the folder size and the other side keeps the ratio, 3000 * 256 /
    // 4000 = 192; a picture already small enough is not enlarged.
    EXPECT_EQ(ThumbnailCache::fittedSize({4000, 3000}, 256), (PixelSize{256, 192}));
    EXPECT_EQ(ThumbnailCache::fittedSize({3000, 4000}, 256), (PixelSize{192, 256}));
    EXPECT_EQ(ThumbnailCache::fittedSize({200, 100}, 256), (PixelSize{200, 100}));
}

TEST_F(CacheFixture, AStoredThumbnailCarriesTheFilesFactsAndIsPrivate) {
    // The arguments are the picture itself, the source size recorded in the texts, and the folder
    // size that selects the large subfolder.
    ASSERT_TRUE(cache.store(photo, stamp, picture, {4000, 3000}, 256));
    const std::string uri = ThumbnailCache::fileUri(photo);
    const auto stored = cache.root() / "large" / ThumbnailCache::fileNameFor(uri);
    ASSERT_TRUE(std::filesystem::exists(stored));
    const auto texts = textsOf(stored);
    EXPECT_EQ(textOf(texts, "Thumb::URI"), uri);
    EXPECT_EQ(textOf(texts, "Thumb::MTime"), "1700000000");
    EXPECT_EQ(textOf(texts, "Thumb::Size"), "123456");
    EXPECT_EQ(textOf(texts, "Thumb::Image::Width"), "4000");
    EXPECT_EQ(textOf(texts, "Thumb::Image::Height"), "3000");
    EXPECT_EQ(modeOf(stored), 0600u);
    EXPECT_EQ(modeOf(cache.root()), 0700u);
    EXPECT_EQ(modeOf(cache.root() / "large"), 0700u);
    // Written under another name and renamed: nothing else is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache.root() / "large"),
                            std::filesystem::directory_iterator()),
              1);

    // 195 pixels need the 256 folder, where the thumbnail was stored.
    const auto found = cache.find(photo, stamp, 195);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->classPixels, 256);
    EXPECT_EQ(found->sourceSize, (PixelSize{4000, 3000}));
    EXPECT_EQ(found->image.size(), picture.size());
    EXPECT_EQ(found->image.pixel(5, 5), (platform::Rgba{10, 200, 30, 255}));
}

TEST_F(CacheFixture, AThumbnailCountsOnlyWhileItDescribesTheFile) {
    ASSERT_TRUE(cache.store(photo, stamp, picture, {4000, 3000}, 256));
    EXPECT_TRUE(cache.find(photo, stamp, 195));
    // A later modification time or a different size makes the stored thumbnail stale.
    EXPECT_FALSE(cache.find(photo, {stamp.modifiedSeconds + 1, stamp.size}, 195)); // changed
    EXPECT_FALSE(cache.find(photo, {stamp.modifiedSeconds, stamp.size + 1}, 195)); // other size
    // Under another file's name (a URI that does not match) it is not taken either.
    const auto other = dir / "other.jpg";
    // The copy keeps its texts, so its Thumb::URI still names the photo, not the other file.
    std::filesystem::copy_file(cache.pathFor(ThumbnailCache::fileUri(photo), 256),
                               cache.pathFor(ThumbnailCache::fileUri(other), 256));
    EXPECT_FALSE(cache.find(other, stamp, 195));

    // A thumbnail without a modification time is no valid thumbnail.
    const auto bytes =
        platform::encodePngWithTexts(picture, {{"Thumb::URI", ThumbnailCache::fileUri(other)}}, 1);
    ASSERT_TRUE(bytes);
    // Replaces the copy with a file whose URI matches but which has no Thumb::MTime text.
    testing_support::writeFile(cache.pathFor(ThumbnailCache::fileUri(other), 256), *bytes);
    EXPECT_FALSE(cache.find(other, stamp, 195));
}

TEST_F(CacheFixture, TheSmallestSufficientFolderServesFirstAndASmallerOneNever) {
    ASSERT_TRUE(cache.store(photo, stamp, RgbaImage(128, 96), {4000, 3000}, 128));
    EXPECT_FALSE(cache.find(photo, stamp, 195)); // 128 pixels are too few for 195
    ASSERT_TRUE(cache.store(photo, stamp, RgbaImage(512, 384), {4000, 3000}, 512));
    auto found = cache.find(photo, stamp, 195);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->classPixels, 512); // larger is still good enough
    ASSERT_TRUE(cache.store(photo, stamp, picture, {4000, 3000}, 256));
    found = cache.find(photo, stamp, 195);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->classPixels, 256);
    // The order in which the folders were filled does not matter: 90 goes to 128, the smallest
    // folder that covers it.
    EXPECT_EQ(cache.find(photo, stamp, 90)->classPixels, 128);
    EXPECT_FALSE(cache.find(photo, stamp, 2000)); // beyond the largest folder
}

TEST_F(CacheFixture, APictureLargerThanItsFolderIsNoThumbnail) {
    // Another writer's (or a damaged) file in "normal" whose picture exceeds 128 pixels: not
    // taken, and its pixels are not decoded at all (a damaged header may claim any size).
    const std::string uri = ThumbnailCache::fileUri(photo);
    // There is no Thumb::Size text here, and the cases that are taken show that find does not
    // require one.
    const std::vector<platform::PngText> facts{{"Thumb::URI", uri}, {"Thumb::MTime", "1700000000"}};
    // Only the longer side counts against the 128 folder: 128 x 96 and 96 x 128 fit, while 129 x
    // 96 and 96 x 400 do not.
    const std::pair<RgbaImage, bool> cases[] = {{RgbaImage(128, 96), true},
                                                {RgbaImage(96, 128), true},
                                                {RgbaImage(129, 96), false},
                                                {RgbaImage(96, 400), false}};
    for (const auto& [picture, taken] : cases) {
        const auto bytes = platform::encodePngWithTexts(picture, facts, 1);
        ASSERT_TRUE(bytes);
        // Each case overwrites the same thumbnail file before find reads it.
        testing_support::writeFile(cache.pathFor(uri, 128), *bytes);
        EXPECT_EQ(cache.find(photo, stamp, 100).has_value(), taken)
            << picture.width() << " x " << picture.height();
    }
}

TEST_F(CacheFixture, FailuresAreRememberedUnderTheProgramsOwnFolder) {
    EXPECT_FALSE(cache.knownFailure(photo, stamp));
    ASSERT_TRUE(cache.storeFailure(photo, stamp));
    // Failures sit under fail and the program name given to the cache, with the same hashed name a
    // thumbnail would get.
    const auto failure = cache.root() / "fail" / "quillet" /
                         ThumbnailCache::fileNameFor(ThumbnailCache::fileUri(photo));
    EXPECT_TRUE(std::filesystem::exists(failure));
    EXPECT_EQ(modeOf(failure), 0600u);
    EXPECT_TRUE(cache.knownFailure(photo, stamp));
    // A failure is bound to its stamp: a changed modification time makes it unknown again.
    EXPECT_FALSE(cache.knownFailure(photo, {stamp.modifiedSeconds + 5, stamp.size}));
    EXPECT_FALSE(cache.find(photo, stamp, 100)); // a failure is no thumbnail
}

TEST_F(CacheFixture, FilesInsideTheCacheGetNoThumbnails) {
    const auto inside = cache.root() / "large" / "x.png";
    // This holds for a path that does not exist yet, while the photo outside the cache is not
    // inside.
    EXPECT_TRUE(cache.isInside(inside));
    EXPECT_FALSE(cache.isInside(photo));
    // Storing a thumbnail for a file inside the cache fails rather than adding to it.
    EXPECT_FALSE(cache.store(inside, stamp, picture, {300, 200}, 256));
}

std::string latin1Text(std::string_view key, std::string_view value) {
    // A tEXt chunk: the key, one zero byte, then the value with no terminator.
    return pngChunk("tEXt", std::string(key) + '\0' + std::string(value));
}

TEST_F(CacheFixture, OtherProgramsThumbnailsAreReadWhereverTheirTextsAre) {
    // Other writers' forms of the same thumbnail: ImageMagick puts its tEXt chunks after the
    // picture data, a writer of texts beyond Latin-1 uses iTXt. The reader once saw neither
    // (texts after the pixels were not read, iTXt values came out empty) and refused both.
    const std::string uri = ThumbnailCache::fileUri(photo);
    const auto plain = platform::encodePngWithTexts(RgbaImage(128, 96, {1, 2, 3, 255}), {}, 1);
    ASSERT_TRUE(plain);
    // 33 bytes: the 8-byte signature plus the IHDR chunk's 12 bytes of length, type and CRC and
    // its 13 data bytes, so an insertion there lands right after IHDR.
    constexpr std::size_t kAfterHeader = 8 + 12 + 13; // signature, IHDR
    // IEND carries no data, so it is the last 12 bytes, and texts inserted before it follow all
    // the pixel data.
    const std::size_t beforeEnd = plain->size() - 12; // IEND
    const std::pair<const char*, const char*> facts[] = {
        {"Thumb::URI", uri.c_str()},      {"Thumb::MTime", "1700000000"},
        {"Thumb::Size", "123456"},        {"Thumb::Image::Width", "4000"},
        {"Thumb::Image::Height", "3000"}, {"Description", "Straße"}};
    std::string international;
    std::string latin1;
    for (const auto& [key, value] : facts) {
        international += internationalText(key, value);
        latin1 += latin1Text(key, value);
    }
    struct Case {
        const char* writer;
        std::string bytes;
    };
    const Case cases[] = {
        {"iTXt after the header",
         plain->substr(0, kAfterHeader) + international + plain->substr(kAfterHeader)},
        {"tEXt after the pixels", plain->substr(0, beforeEnd) + latin1 + plain->substr(beforeEnd)},
        {"iTXt after the pixels",
         plain->substr(0, beforeEnd) + international + plain->substr(beforeEnd)},
    };
    // The 128 x 96 picture belongs in the 128 folder, which find with 100 pixels reaches first.
    for (const Case& c : cases) {
        testing_support::writeFile(cache.pathFor(uri, 128), c.bytes);
        const auto texts = textsOf(cache.pathFor(uri, 128));
        EXPECT_EQ(textOf(texts, "Thumb::URI"), uri) << c.writer;
        EXPECT_EQ(textOf(texts, "Description"), "Straße") << c.writer;
        const auto found = cache.find(photo, stamp, 100);
        ASSERT_TRUE(found) << c.writer;
        EXPECT_EQ(found->sourceSize, (PixelSize{4000, 3000})) << c.writer;
        EXPECT_EQ(found->image.pixel(3, 3), (platform::Rgba{1, 2, 3, 255})) << c.writer;
        // A newer stamp is still refused, which shows the MTime was really read from the relocated
        // texts.
        EXPECT_FALSE(cache.find(photo, {stamp.modifiedSeconds + 1, stamp.size}, 100)) << c.writer;
    }
}
