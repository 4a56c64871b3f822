#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/AreaScaler.h"
#include "platform/text/PlatformTexts.h"

#include "tests/platform/imaging/ImagingFixtures.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace imaging_test;

namespace {

DecodedImage decodeOrFail(const std::string& name, DecodeOptions options = {}) {
    DecodeResult result = decodeImageFile(fixture(name), std::move(options));
    EXPECT_TRUE(result) << name << ": " << result.error;
    return result ? std::move(*result.decoded) : DecodedImage{};
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

TEST(ImageDecoder, EveryFormatGivesSizeDepthAndColours) {
    struct Case {
        std::string file;
        ImageFormat format;
        PixelSize size;
        int bitDepth; // 0: not checked
        int tolerance;
    };
    const Case cases[] = {
        {"quarters.bmp", ImageFormat::Bmp, {48, 32}, 24, 0},
        {"quarters.dib", ImageFormat::Dib, {48, 32}, 24, 0},
        {"quarters.gif", ImageFormat::Gif, {48, 32}, 0, 0},
        {"quarters-interlaced.gif", ImageFormat::Gif, {48, 32}, 0, 0},
        {"quarters.ico", ImageFormat::Ico, {32, 32}, 0, 0}, // the largest of 32 and 16
        {"quarters.jpg", ImageFormat::Jpeg, {48, 32}, 24, 12},
        {"quarters-progressive.jpg", ImageFormat::Jpeg, {48, 32}, 24, 12},
        {"quarters-cmyk.jpg", ImageFormat::Jpeg, {48, 32}, 32, 16},
        {"quarters.pcx", ImageFormat::Pcx, {48, 32}, 0, 0},
        {"quarters.pcd", ImageFormat::Pcd, {768, 512}, 0, 64}, // Photo YCC loses saturation
        {"quarters.png", ImageFormat::Png, {48, 32}, 24, 0},
        {"quarters.psd", ImageFormat::Psd, {48, 32}, 0, 0},
        {"quarters.tga", ImageFormat::Tga, {48, 32}, 24, 0},
        {"quarters.tif", ImageFormat::Tiff, {48, 32}, 24, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const DecodedImage decoded = decodeOrFail(c.file);
        EXPECT_EQ(decoded.format, c.format);
        EXPECT_EQ(decoded.image.size(), c.size);
        EXPECT_EQ(decoded.sourceSize, c.size);
        if (c.bitDepth) {
            EXPECT_EQ(decoded.bitDepth, c.bitDepth);
        }
        EXPECT_GT(decoded.bitDepth, 0);
        if (decoded.image.empty()) continue;
        const Quarters q = quartersOf(decoded.image);
        EXPECT_TRUE(near(q.topLeft, kRed, c.tolerance));
        EXPECT_TRUE(near(q.topRight, kLime, c.tolerance));
        EXPECT_TRUE(near(q.bottomLeft, kBlue, c.tolerance));
        EXPECT_TRUE(near(q.bottomRight, kYellow, c.tolerance));
    }
}

TEST(ImageDecoder, TransparencyIsKept) {
    const DecodedImage png = decodeOrFail("quarters-alpha.png");
    EXPECT_EQ(png.bitDepth, 32);
    EXPECT_TRUE(near(png.image.pixel(5, 5), kRed, 0));
    EXPECT_TRUE(near(png.image.pixel(40, 5), Rgba{0, 255, 0, 128}, 1));

    const DecodedImage gif = decodeOrFail("quarters-transparent.gif");
    EXPECT_EQ(gif.image.pixel(5, 28).a, 0); // blue was made transparent
    EXPECT_TRUE(near(gif.image.pixel(40, 28), kYellow, 0));
}

TEST(ImageDecoder, SixteenBitGreyAndMetafile) {
    const DecodedImage grey = decodeOrFail("quarters-gray16.png");
    EXPECT_EQ(grey.bitDepth, 16);
    const Rgba p = grey.image.pixel(40, 28); // yellow in grey
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);

    // 48 x 32 units at 96 per inch, rendered at 96 dots per inch: a red rectangle.
    const DecodedImage wmf = decodeOrFail("quarters.wmf");
    EXPECT_EQ(wmf.format, ImageFormat::Wmf);
    EXPECT_EQ(wmf.image.size(), (PixelSize{48, 32}));
    EXPECT_TRUE(near(wmf.image.pixel(24, 16), kRed, 0));
    EXPECT_TRUE(near(wmf.image.pixel(44, 28), kRed, 0)); // a rectangle reaches the corners
}

TEST(ImageDecoder, ExifOrientationTurnsThePictureUpright) {
    struct Case {
        int orientation;
        PixelSize size;
        Quarters quarters;
    };
    const Case cases[] = {
        {1, {48, 32}, {kRed, kLime, kBlue, kYellow}},
        {2, {48, 32}, {kLime, kRed, kYellow, kBlue}}, // mirrored
        {3, {48, 32}, {kYellow, kBlue, kLime, kRed}}, // upside down
        {4, {48, 32}, {kBlue, kYellow, kRed, kLime}}, // mirrored top to bottom
        {5, {32, 48}, {kRed, kBlue, kLime, kYellow}}, // transposed
        {6, {32, 48}, {kBlue, kRed, kYellow, kLime}}, // taken with the camera turned right
        {7, {32, 48}, {kYellow, kLime, kBlue, kRed}}, // transversed
        {8, {32, 48}, {kLime, kYellow, kRed, kBlue}}, // taken with the camera turned left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const DecodedImage decoded =
            decodeOrFail("orientation-" + std::to_string(c.orientation) + ".jpg");
        EXPECT_EQ(decoded.orientation, c.orientation);
        EXPECT_EQ(decoded.image.size(), c.size);
        EXPECT_EQ(decoded.sourceSize, c.size);
        const Quarters q = quartersOf(decoded.image);
        EXPECT_TRUE(near(q.topLeft, c.quarters.topLeft, 12));
        EXPECT_TRUE(near(q.topRight, c.quarters.topRight, 12));
        EXPECT_TRUE(near(q.bottomLeft, c.quarters.bottomLeft, 12));
        EXPECT_TRUE(near(q.bottomRight, c.quarters.bottomRight, 12));
    }

    const DecodedImage tiff = decodeOrFail("quarters-orientation6.tif");
    EXPECT_EQ(tiff.image.size(), (PixelSize{32, 48}));
    EXPECT_TRUE(near(quartersOf(tiff.image).topLeft, kBlue, 0));

    DecodeOptions asStored;
    asStored.applyOrientation = false;
    const DecodedImage raw = decodeOrFail("orientation-6.jpg", asStored);
    EXPECT_EQ(raw.image.size(), (PixelSize{48, 32}));
}

TEST(ImageDecoder, JpegDecodesAtTheSmallestScaleNotBelowTheTarget) {
    struct Case {
        PixelSize atLeast;
        PixelSize decoded;
    };
    const Case cases[] = {
        {{195, 146}, {200, 150}},   // 1/8
        {{200, 150}, {200, 150}},   // exactly 1/8
        {{201, 100}, {400, 300}},   // 1/4
        {{100, 151}, {400, 300}},   // the height decides
        {{401, 10}, {800, 600}},    // 1/2
        {{801, 600}, {1600, 1200}}, // full size
        {{3000, 3000}, {1600, 1200}},
    };
    for (const Case& c : cases) {
        DecodeOptions options;
        PixelSize seen;
        options.atLeast = [&](PixelSize upright) {
            seen = upright;
            return c.atLeast;
        };
        const DecodedImage decoded = decodeOrFail("large.jpg", options);
        EXPECT_EQ(seen, (PixelSize{1600, 1200}));
        EXPECT_EQ(decoded.image.size(), c.decoded) << c.atLeast.width << "x" << c.atLeast.height;
        EXPECT_EQ(decoded.sourceSize, (PixelSize{1600, 1200}));
    }
    // Without a target the whole picture is decoded.
    EXPECT_EQ(decodeOrFail("large.jpg").image.size(), (PixelSize{1600, 1200}));
}

// With finer scales a JPEG is reduced by any eighth (M/8), so a size needed between two
// halvings gets the next eighth above it, never less than it.
TEST(ImageDecoder, JpegWithFinerScalesDecodesAtTheNextEighthNotBelowTheTarget) {
    struct Case {
        PixelSize atLeast;
        PixelSize decoded;
    };
    const Case cases[] = {
        {{195, 146}, {200, 150}},     // 1/8
        {{201, 100}, {400, 300}},     // 2/8
        {{401, 10}, {600, 450}},      // 3/8, where halvings would give 800 x 600
        {{600, 450}, {600, 450}},     // exactly 3/8
        {{100, 451}, {800, 600}},     // 4/8: the height decides
        {{801, 600}, {1000, 750}},    // 5/8
        {{1001, 1}, {1200, 900}},     // 6/8
        {{1201, 1}, {1400, 1050}},    // 7/8
        {{1401, 1}, {1600, 1200}},    // full size
        {{3000, 3000}, {1600, 1200}}, // never more than full size
    };
    for (const Case& c : cases) {
        DecodeOptions options;
        options.finerScales = true;
        options.atLeast = [&](PixelSize) { return c.atLeast; };
        const DecodedImage decoded = decodeOrFail("large.jpg", options);
        EXPECT_EQ(decoded.image.size(), c.decoded) << c.atLeast.width << "x" << c.atLeast.height;
        EXPECT_EQ(decoded.sourceSize, (PixelSize{1600, 1200}));
    }
    // A picture turned by its EXIF orientation: the eighth is chosen for the upright size and
    // the result is upright (stored 48 x 32, shown 32 x 48; 3/8 gives 18 x 12 stored).
    DecodeOptions options;
    options.finerScales = true;
    options.atLeast = [](PixelSize upright) {
        EXPECT_EQ(upright, (PixelSize{32, 48}));
        return PixelSize{12, 17};
    };
    const DecodedImage turned = decodeOrFail("orientation-6.jpg", options);
    EXPECT_EQ(turned.image.size(), (PixelSize{12, 18}));
    EXPECT_EQ(turned.sourceSize, (PixelSize{32, 48}));
}

// A JPEG hands over a smoothly scaled copy made while it decodes: the size asked for (upright
// also for a turned picture), the same pixels as scaling the decoded picture afterwards. None
// where the decoded picture is already that size or smaller, or for other formats.
TEST(ImageDecoder, JpegMakesTheScaledCopyAskedForWhileItDecodes) {
    DecodeOptions options;
    options.finerScales = true;
    options.atLeast = [](PixelSize) { return PixelSize{500, 375}; };
    options.scaledCopy = options.atLeast;
    const DecodedImage large = decodeOrFail("large.jpg", options);
    ASSERT_EQ(large.image.size(), (PixelSize{600, 450})); // 3/8
    ASSERT_EQ(large.scaled.size(), (PixelSize{500, 375}));
    const AreaScaler scaler(large.image.size(), {500, 375});
    RgbaImage afterwards(500, 375);
    scaler.scaleRows(large.image, afterwards, 0, 375);
    EXPECT_EQ(differenceOf(large.scaled, afterwards).largest, 0);

    // Stored 48 x 32, shown 32 x 48: the copy is asked for and given upright.
    DecodeOptions turned;
    turned.scaledCopy = [](PixelSize upright) {
        EXPECT_EQ(upright, (PixelSize{32, 48}));
        return PixelSize{20, 30};
    };
    const DecodedImage six = decodeOrFail("orientation-6.jpg", turned);
    ASSERT_EQ(six.scaled.size(), (PixelSize{20, 30}));
    const Quarters q = quartersOf(six.scaled);
    EXPECT_TRUE(near(q.topLeft, kBlue, 16));
    EXPECT_TRUE(near(q.topRight, kRed, 16));
    EXPECT_TRUE(near(q.bottomLeft, kYellow, 16));
    EXPECT_TRUE(near(q.bottomRight, kLime, 16));

    struct NoCopy {
        const char* file;
        PixelSize wanted;
    };
    for (const NoCopy& c : {NoCopy{"quarters.jpg", {48, 32}}, NoCopy{"quarters.jpg", {60, 20}},
                            NoCopy{"quarters.png", {24, 16}}}) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.wanted.width));
        DecodeOptions none;
        none.scaledCopy = [&c](PixelSize) { return c.wanted; };
        EXPECT_TRUE(decodeOrFail(c.file, none).scaled.empty());
    }
}

TEST(ImageDecoder, ScaledTargetFollowsTheUprightPicture) {
    // Stored 48 x 32, shown 32 x 48: a target of 4 x 6 upright allows 1/8 (6 x 4 stored).
    DecodeOptions options;
    options.atLeast = [](PixelSize upright) {
        EXPECT_EQ(upright, (PixelSize{32, 48}));
        return PixelSize{4, 6};
    };
    const DecodedImage decoded = decodeOrFail("orientation-6.jpg", options);
    EXPECT_EQ(decoded.image.size(), (PixelSize{4, 6}));
    EXPECT_EQ(decoded.sourceSize, (PixelSize{32, 48}));
}

TEST(ImageDecoder, DamagedFilesFailCleanly) {
    for (const char* name : {"truncated.png", "truncated.gif", "truncated.tif", "truncated.bmp",
                             "garbage.png", "garbage.tga", "clip-cinepak.avi"}) {
        const DecodeResult result = decodeImageFile(fixture(name));
        EXPECT_FALSE(result) << name;
        EXPECT_FALSE(result.error.empty()) << name;
    }
    // A JPEG cut short shows what arrived, like every viewer does.
    const DecodeResult jpeg = decodeImageFile(fixture("truncated.jpg"));
    if (jpeg) {
        EXPECT_EQ(jpeg.decoded->image.size(), (PixelSize{48, 32}));
    }

    EXPECT_FALSE(decodeImageBytes({}));
    EXPECT_FALSE(decodeImageFile(fixture("no-such-file.png")));
    EXPECT_FALSE(decodeImageFile(QUILLET_TEST_DATA_DIR)); // a folder
}

TEST(ImageDecoder, EveryPrefixOfAFileFailsOrDecodes) {
    // Cutting a file at any point must never crash a decoder.
    for (const char* name : {"quarters.gif", "quarters.png", "quarters.tif", "quarters.jpg",
                             "quarters.bmp", "quarters.pcx", "quarters.psd", "quarters.ico"}) {
        const std::string bytes = testing_support::readFile(fixture(name));
        for (std::size_t length = 0; length < bytes.size(); length += 7) {
            DecodeOptions options;
            options.formatHint =
                formatFromExtension(std::string(name).substr(std::string(name).rfind('.')));
            const DecodeResult result = decodeImageBytes(bytesOf(bytes.substr(0, length)), options);
            if (result) {
                EXPECT_FALSE(result.decoded->image.empty()) << name << " " << length;
            }
        }
    }
}

TEST(ImageDecoder, SignatureWinsOverTheExtensionAndTgaNeedsItsExtension) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir / "really-a-jpeg.png",
                               testing_support::readFile(fixture("quarters.jpg")));
    const DecodeResult jpeg = decodeImageFile(dir / "really-a-jpeg.png");
    ASSERT_TRUE(jpeg) << jpeg.error;
    EXPECT_EQ(jpeg.decoded->format, ImageFormat::Jpeg);

    testing_support::writeFile(dir / "targa", testing_support::readFile(fixture("quarters.tga")));
    EXPECT_FALSE(decodeImageFile(dir / "targa")); // no signature, no extension: unknown
    DecodeOptions tga;
    tga.formatHint = ImageFormat::Tga;
    EXPECT_TRUE(decodeImageFile(dir / "targa", tga));
}

TEST(ImageDecoder, AHugeClaimedSizeIsRefusedBeforeAnyAllocation) {
    // A GIF of 65535 x 65535 pixels in 30 bytes.
    using namespace std::string_literals;
    const std::string gif = "GIF89a"s + "\xFF\xFF\xFF\xFF"s + "\x80\x00\x00"s + // screen, 2 colours
                            "\x00\x00\x00\xFF\xFF\xFF"s +                       // colour table
                            ","s + "\x00\x00\x00\x00\xFF\xFF\xFF\xFF\x00"s +    // one frame
                            "\x02\x02\x44\x01\x00;"s;
    const DecodeResult result = decodeImageBytes(bytesOf(gif));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error, platformTextWith(PlatformText::ImageTooLarge, {"65535", "65535"}))
        << result.error;
}

// A PNG of a few hundred bytes whose text chunk claims 512 MB is refused before libpng would
// allocate them (a cached thumbnail written by another program may look like this).
TEST(ImageDecoder, APngChunkClaimingMoreThanTheFileHoldsIsRefusedFirst) {
    using namespace std::string_literals;
    const std::string png = testing_support::readFile(fixture("quarters.png"));
    ASSERT_GT(png.size(), 33u);
    const std::string claiming = png.substr(0, 33) + // signature and header chunk
                                 "\x20\x00\x00\x00tEXt"s + "Thumb::URI\0file:///x.jpg"s;
    const DecodeResult result = decodeImageBytes(bytesOf(claiming));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error, "PNG: " + std::string(platformText(PlatformText::ImageEndsEarly)));
    EXPECT_TRUE(decodeImageBytes(bytesOf(png))); // the file itself is sound
}

// The decoders' own reasons are worded in the build language; a library's text would follow.
TEST(ImageDecoder, ItsOwnReasonsComeFromThePlatformTable) {
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        ImageFormat hint;
        std::string error;
    };
    const Case cases[] = {
        {"", ImageFormat::Unknown, std::string(platformText(PlatformText::ImageFileEmpty))},
        {"no picture at all", ImageFormat::Unknown,
         std::string(platformText(PlatformText::ImageFormatUnknown))},
        {"", ImageFormat::Tga, "TGA: " + std::string(platformText(PlatformText::ImageFileEmpty))},
        {"GIF89a"s + "\x01\x00\x01\x00\x00\x00\x00"s + ";"s, ImageFormat::Unknown,
         "GIF: " + std::string(platformText(PlatformText::ImageNoPicture))},
    };
    for (const Case& c : cases) {
        DecodeOptions options;
        options.formatHint = c.hint;
        const DecodeResult result = decodeImageBytes(bytesOf(c.bytes), options);
        EXPECT_FALSE(result) << c.error;
        EXPECT_EQ(result.error, c.error);
    }
}
