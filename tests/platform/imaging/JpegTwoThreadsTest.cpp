// A large sequential JPEG decoded by two threads gives exactly the pixels of the decode on one,
// and every file that cannot be split that way is decoded whole by the caller.
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/JpegSplit.h"
#include "tests/platform/imaging/JpegFixtures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <span>
#include <string>

namespace {

using namespace platform;
using imaging_test::Recipe;
using platform::imaging_detail::SplitTurn;

// Fixes who gives the rows below the split while it lives (normally the two threads race).
struct Turn {
    explicit Turn(SplitTurn turn) { platform::imaging_detail::splitTurnForTests = turn; }
    ~Turn() { platform::imaging_detail::splitTurnForTests = SplitTurn::Race; }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
};

// The quarters and ripple of the test picture with noise over the lower half and coarse
// blocks of brightness, so that the DC values jump about and large AC codes occur.
RgbaImage busyPicture(int width, int height) {
    RgbaImage picture = imaging_test::testPicture(width, height);
    unsigned state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgba p = picture.pixel(x, y);
            const int tile = ((x / 24) * 7 + (y / 16) * 13) % 9 * 12 - 48;
            const int noise = y * 2 >= height ? next() % 61 - 30 : 0;
            auto channel = [&](int v) {
                return static_cast<std::uint8_t>(std::clamp(v + tile + noise, 0, 255));
            };
            picture.setPixel(x, y, {channel(p.r), channel(p.g), channel(p.b), 255});
        }
    return picture;
}

// A busy picture of the size as a plain baseline 4:2:0 JPEG with standard tables.
std::string plainFile(int width, int height) {
    Recipe recipe;
    recipe.width = width;
    recipe.height = height;
    return imaging_test::encode(busyPicture(width, height), recipe);
}

std::span<const std::uint8_t> bytesOf(const std::string& file) {
    return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

// Decodes at `eighths`/8 of the stored size, on two threads or on one. On two the caller waits
// for the other thread unless told otherwise, so that the lower part is the other thread's
// whenever it can be.
DecodedImage decodeAt(const std::string& file, int eighths, bool twoThreads,
                      bool scaledCopy = false, SplitTurn turn = SplitTurn::CallerWaits) {
    DecodeOptions options;
    options.finerScales = true;
    options.atLeast = [eighths](PixelSize upright) {
        return PixelSize{(upright.width * eighths + 7) / 8, (upright.height * eighths + 7) / 8};
    };
    if (scaledCopy)
        options.scaledCopy = [](PixelSize upright) {
            return PixelSize{upright.width / 5, upright.height / 5};
        };
    options.jpegOnTwoThreads = twoThreads;
    options.jpegTwoThreadsFromPixels = 0;
    const Turn fixed(turn);
    DecodeResult result = decodeImageBytes(bytesOf(file), options);
    EXPECT_TRUE(result) << result.error;
    return result ? std::move(*result.decoded) : DecodedImage{};
}

// Equal byte for byte; otherwise the first row that differs.
::testing::AssertionResult samePixels(const RgbaImage& a, const RgbaImage& b) {
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes " << a.width() << "x" << a.height()
                                             << " and " << b.width() << "x" << b.height();
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.row(y), b.row(y), a.stride()) != 0)
            return ::testing::AssertionFailure()
                   << "row " << y << " of " << a.height() << " differs";
    return ::testing::AssertionSuccess();
}

struct Sampling {
    const char* name;
    int lumaH;
    int lumaV;
    bool grey;
};
constexpr Sampling kSamplings[] = {
    {"4:2:0", 2, 2, false}, {"4:2:2", 2, 1, false}, {"4:4:4", 1, 1, false}, {"grey", 1, 1, true}};

TEST(JpegTwoThreads, EveryScaleAndSamplingGivesTheOneThreadPixels) {
    struct Size {
        int width;
        int height;
    };
    // Neither a multiple of any MCU; the second is large enough for many MCU rows each side.
    for (const Size size : {Size{1001, 777}, Size{1503, 1187}}) {
        const RgbaImage picture = busyPicture(size.width, size.height);
        for (const Sampling& sampling : kSamplings)
            for (const bool optimized : {false, true}) {
                Recipe recipe;
                recipe.width = size.width;
                recipe.height = size.height;
                recipe.lumaH = sampling.lumaH;
                recipe.lumaV = sampling.lumaV;
                recipe.grey = sampling.grey;
                recipe.optimized = optimized;
                const std::string file = imaging_test::encode(picture, recipe);
                for (int eighths = 1; eighths <= 7; ++eighths) {
                    SCOPED_TRACE(::testing::Message()
                                 << size.width << "x" << size.height << " " << sampling.name
                                 << (optimized ? " optimised" : " standard") << " " << eighths
                                 << "/8");
                    const DecodedImage one = decodeAt(file, eighths, false);
                    const DecodedImage two = decodeAt(file, eighths, true);
                    EXPECT_FALSE(one.decodedOnTwoThreads);
                    EXPECT_TRUE(samePixels(two.image, one.image));
                    // As it runs in the programs: whichever thread ends first.
                    EXPECT_TRUE(samePixels(
                        decodeAt(file, eighths, true, false, SplitTurn::Race).image, one.image));
                    EXPECT_FALSE(two.incomplete);
                    // The standard tables have a DC code for every value an 8-bit file holds,
                    // so nothing stands in the way of the split.
                    if (!optimized) {
                        EXPECT_TRUE(two.decodedOnTwoThreads);
                    }
                }
            }
    }
}

TEST(JpegTwoThreads, PlainLargeFileIsSplitOnlyWhenAskedAndLargeEnough) {
    const std::string file = plainFile(1001, 777);
    EXPECT_TRUE(decodeAt(file, 3, true).decodedOnTwoThreads);
    EXPECT_FALSE(decodeAt(file, 3, false).decodedOnTwoThreads);

    DecodeOptions options;
    options.finerScales = true;
    options.atLeast = [](PixelSize) { return PixelSize{376, 292}; }; // 3/8
    options.jpegOnTwoThreads = true;
    // The default least size is above this picture's 0.8 megapixels.
    DecodeResult small = decodeImageBytes(bytesOf(file), options);
    ASSERT_TRUE(small);
    EXPECT_FALSE(small.decoded->decodedOnTwoThreads);
    // The full size decodes with fancy upsampling, whose rows depend on their neighbours.
    options.jpegTwoThreadsFromPixels = 0;
    options.atLeast = [](PixelSize upright) { return upright; };
    DecodeResult full = decodeImageBytes(bytesOf(file), options);
    ASSERT_TRUE(full);
    EXPECT_FALSE(full.decoded->decodedOnTwoThreads);
}

TEST(JpegTwoThreads, ScaledCopyFollowsBothParts) {
    const std::string file = plainFile(1503, 1187);
    const DecodedImage one = decodeAt(file, 3, false, true);
    ASSERT_FALSE(one.scaled.empty());
    const DecodedImage two = decodeAt(file, 3, true, true);
    ASSERT_TRUE(two.decodedOnTwoThreads);
    EXPECT_TRUE(samePixels(two.image, one.image));
    EXPECT_TRUE(samePixels(two.scaled, one.scaled));
    const DecodedImage raced = decodeAt(file, 3, true, true, SplitTurn::Race);
    EXPECT_TRUE(samePixels(raced.image, one.image));
    EXPECT_TRUE(samePixels(raced.scaled, one.scaled));
}

TEST(JpegTwoThreads, CallerDecodesEveryRowWhenTheOtherThreadIsNotDone) {
    // The second thread is held back until the caller has decoded the rows below the split
    // aside and stops it: those rows go into the picture, and the scaled copy follows them.
    const std::string file = plainFile(1503, 1187);
    const DecodedImage one = decodeAt(file, 3, false, true);
    const DecodedImage two = decodeAt(file, 3, true, true, SplitTurn::LowerHeld);
    EXPECT_FALSE(two.decodedOnTwoThreads);
    EXPECT_TRUE(samePixels(two.image, one.image));
    EXPECT_TRUE(samePixels(two.scaled, one.scaled));
    EXPECT_FALSE(two.incomplete);
}

TEST(JpegTwoThreads, DcValueWithoutACodeInItsTableFallsBack) {
    // Grey rows of blocks, each 3 levels brighter than the one above: every DC difference is 0
    // or 8 (at quality 90), so a table made for the picture has codes for those two sizes only,
    // while the DC value itself at any MCU row below the first is 16 or more.
    RgbaImage picture(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const auto level = static_cast<std::uint8_t>(131 + 3 * (y / 8));
            picture.setPixel(x, y, {level, level, level, 255});
        }
    Recipe recipe;
    recipe.width = 256;
    recipe.height = 256;
    recipe.grey = true;
    recipe.optimized = true;
    const std::string optimised = imaging_test::encode(picture, recipe);
    recipe.optimized = false;
    const std::string standard = imaging_test::encode(picture, recipe);
    for (const int eighths : {1, 3, 7}) {
        SCOPED_TRACE(::testing::Message() << eighths << "/8");
        const DecodedImage one = decodeAt(optimised, eighths, false);
        const DecodedImage two = decodeAt(optimised, eighths, true);
        EXPECT_TRUE(samePixels(two.image, one.image));
        EXPECT_FALSE(two.decodedOnTwoThreads);
        // The standard table has the code, and the same picture is split.
        EXPECT_TRUE(decodeAt(standard, eighths, true).decodedOnTwoThreads);
    }
}

// Where the entropy data of a file made by libjpeg begins: after its SOS segment.
std::size_t entropyStart(const std::string& file) {
    const std::size_t sos = file.find("\xFF\xDA");
    return sos + 2 +
           ((static_cast<unsigned char>(file[sos + 2]) << 8) |
            static_cast<unsigned char>(file[sos + 3]));
}

TEST(JpegTwoThreads, FilesThatCannotBeSplitAreDecodedWholeAlike) {
    const RgbaImage picture = busyPicture(1001, 777);
    Recipe plain;
    plain.width = 1001;
    plain.height = 777;
    Recipe restarts = plain;
    restarts.restartMcus = 7;
    Recipe progressive = plain;
    progressive.progressive = true;
    const std::string good = imaging_test::encode(picture, plain);
    const std::size_t data = entropyStart(good);
    const std::size_t dataSize = good.size() - 2 - data;

    // Damage: a marker in the lower part of the data; bytes of the upper and of the lower part
    // garbled (0xFF left out, so that they stay data); the file cut short in either part.
    std::string markerBelow = good;
    markerBelow[data + dataSize * 9 / 10] = '\xFF';
    markerBelow[data + dataSize * 9 / 10 + 1] = '\xD3';
    auto garbled = [&](std::size_t at) {
        std::string file = good;
        for (std::size_t i = at; i < at + 40; ++i)
            file[i] = static_cast<char>((static_cast<unsigned char>(file[i]) * 7 + 3) % 255);
        return file;
    };
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"restart markers", imaging_test::encode(picture, restarts)},
        {"progressive", imaging_test::encode(picture, progressive)},
        {"marker in the lower part", markerBelow},
        {"garbled upper part", garbled(data + dataSize / 5)},
        {"garbled lower part", garbled(data + dataSize * 9 / 10)},
        {"cut in the upper part", good.substr(0, data + dataSize / 3)},
        {"cut in the lower part", good.substr(0, data + dataSize * 9 / 10)},
        {"no EOI", good.substr(0, good.size() - 2)},
    };
    for (const auto& c : cases)
        for (const int eighths : {1, 3, 6}) {
            SCOPED_TRACE(::testing::Message() << c.name << " at " << eighths << "/8");
            const DecodedImage one = decodeAt(c.file, eighths, false);
            const DecodedImage two = decodeAt(c.file, eighths, true);
            EXPECT_TRUE(samePixels(two.image, one.image));
            EXPECT_EQ(two.incomplete, one.incomplete);
        }
    // Those with a marker or a missing end cannot be split at all.
    for (const auto& c : cases)
        if (std::string(c.name) != "garbled upper part" &&
            std::string(c.name) != "garbled lower part") {
            EXPECT_FALSE(decodeAt(c.file, 3, true).decodedOnTwoThreads) << c.name;
        }
}

} // namespace
