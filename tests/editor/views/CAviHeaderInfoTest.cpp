/*
 * Checks CAviHeaderInfo, which reads an AVI header at fixed offsets into valid, allowed, codec,
 * error and the size, stream, frame and rate fields. read takes a path, while readHeader parses a
 * byte span, so tests can patch single fields of a real header. An unfamiliar layout fails with
 * kClipUnknownFileHeader, while a short file or a path that isAviPath rejects fails with no error
 * text.
 */
#include "editor/views/clips/CAviHeaderInfo.h"
#include "editor/res/Strings.h"

#include "tests/editor/views/ViewsFixtures.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace quillet;
using views_test::fixture;

TEST(AviHeaderInfo, ClipsMadeByFfmpeg) {
    struct Case {
        std::string file;
        bool allowed;
        std::string codec;
        int width, height, frames, fps, bits;
    };
    // The xvid clip is read and named but not allowed; the cinepak, cram and raw clips are
    // allowed.
    const Case cases[] = {
        {"clip-cinepak.avi", true, "CVID; Cinepak Codec Radius Inc.", 64, 48, 10, 10, 24},
        {"clip-cram.avi", true, "CRAM; Microsoft Video 1", 64, 48, 10, 25, 16},
        {"clip-raw.avi", true, "Uncompressed", 32, 24, 5, 5, 24}, // stored top down: height -24
        {"clip-xvid.avi", false, "XVID", 64, 48, 10, 10, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CAviHeaderInfo info;
        ASSERT_TRUE(info.read(fixture(c.file)));
        EXPECT_TRUE(info.valid);
        EXPECT_EQ(info.allowed, c.allowed);
        EXPECT_EQ(info.codec, c.codec);
        EXPECT_EQ(info.error, "");
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.streams, 1);
        EXPECT_EQ(info.frames, c.frames);
        EXPECT_EQ(info.framesPerSecond, c.fps);
        EXPECT_EQ(info.bitsPerPixel, c.bits);
    }
}

TEST(AviHeaderInfo, LayoutOtherThanTheFixedOffsetsIsRefused) {
    CAviHeaderInfo info;
    // The extra chunk moves the fields off the fixed offsets, so the file is refused with the
    // unknown-header text rather than read with wrong values.
    EXPECT_FALSE(info.read(fixture("clip-extra-chunk.avi"))); // plays elsewhere, not here
    EXPECT_FALSE(info.valid);
    EXPECT_EQ(info.error, text(kClipUnknownFileHeader));

    EXPECT_FALSE(info.read(fixture("clip-short.avi"))); // 200 bytes
    EXPECT_FALSE(info.valid);
    // A file too short for a header fails without error text.
    EXPECT_EQ(info.error, "");

    EXPECT_FALSE(info.read(fixture("no-such-clip.avi")));
    EXPECT_FALSE(info.read(QUILLET_TEST_DATA_DIR "/imaging")); // a folder
}

TEST(AviHeaderInfo, CodecRulesOnPatchedHeaders) {
    // Each case patches only the handler and compression codes of one cinepak header. Known codes,
    // matched in any letter case, give the upper-case code and a description; zero compression
    // with a zero handler is Uncompressed, and unknown text is kept up to its first zero byte and
    // is not allowed.
    const std::string clip = testing_support::readFile(fixture("clip-cinepak.avi"));
    struct Case {
        std::string name;
        std::string handler;     // 4 bytes at 112
        std::string compression; // 4 bytes at 188
        bool allowed;
        std::string codec;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"indeo 5 is known but not allowed", "iv50", "IV50", false,
         "IV50; Indeo Codec 5.10 by Intel"},
        {"indeo 3.2", "iv32", "IV32", true, "IV32; Indeo Codec R3.2 by Intel"},
        {"indeo 3.1", "IV31", "iv31", false, "IV31; Indeo Codec R3.1 by Intel"},
        {"no compression, no handler", "\0\0\0\0"s, "\0\0\0\0"s, true, "Uncompressed"},
        {"no compression but a handler", "abcd", "\0\0\0\0"s, false, "Unknown"},
        {"compression 1 is RLE", "\0\0\0\0"s, "\x01\0\0\0"s, true, "RLE; Microsoft RLE Codec"},
        {"compression byte 2 takes the handler", "cvid", "\x02\0\0\0"s, true,
         "CVID; Cinepak Codec Radius Inc."},
        {"handler text ends at a zero byte", "ab\0d"s, "\xC8\0\0\0"s, false, "ab"},
        {"compression text ends at a zero byte", "cvid", "MJ\0G"s, false, "MJ"},
        {"rle in any case", "\0\0\0\0"s, "rLe "s, true, "RLE; Microsoft RLE Codec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string patched = clip.substr(0, CAviHeaderInfo::kHeaderSize);
        patched.replace(112, 4, c.handler);
        patched.replace(188, 4, c.compression);
        CAviHeaderInfo info;
        ASSERT_TRUE(info.readHeader(
            {reinterpret_cast<const std::uint8_t*>(patched.data()), patched.size()}));
        EXPECT_EQ(info.allowed, c.allowed);
        EXPECT_EQ(info.codec, c.codec);
    }
}

TEST(AviHeaderInfo, ScaleZeroGivesZeroFramesPerSecond) {
    // 244 bytes are enough for readHeader. Zeroing the four bytes at 128, which the test name
    // calls the scale, must still parse and give a rate of 0.
    std::string header = testing_support::readFile(fixture("clip-cinepak.avi")).substr(0, 244);
    header.replace(128, 4, std::string(4, '\0'));
    CAviHeaderInfo info;
    ASSERT_TRUE(
        info.readHeader({reinterpret_cast<const std::uint8_t*>(header.data()), header.size()}));
    EXPECT_EQ(info.framesPerSecond, 0);
}

TEST(AviHeaderInfo, TheAviTestLooksAnywhereInThePath) {
    // The .avi test ignores letter case and also matches a folder name, but not at the first
    // character.
    EXPECT_TRUE(isAviPath("C:\\clips.avi\\movie.mpg"));
    EXPECT_TRUE(isAviPath("/home/u/CLIP.AVI"));
    EXPECT_FALSE(isAviPath(".avi")); // only after the first character
    EXPECT_FALSE(isAviPath("movie.mpg"));

    testing_support::TempDir dir;
    const std::string clip = testing_support::readFile(fixture("clip-cinepak.avi"));
    std::filesystem::create_directories(dir / "clips.avi");
    testing_support::writeFile(dir / "clips.avi" / "movie.mpg", clip);
    testing_support::writeFile(dir / "movie.mov", clip);
    CAviHeaderInfo info;
    // read goes by the path, not the content: the same cinepak bytes load under
    // clips.avi/movie.mpg and are refused as movie.mov, with valid false and no error text.
    EXPECT_TRUE(info.read((dir / "clips.avi" / "movie.mpg").string()));
    EXPECT_FALSE(info.read((dir / "movie.mov").string()));
    EXPECT_FALSE(info.valid);
    EXPECT_EQ(info.error, "");
}
