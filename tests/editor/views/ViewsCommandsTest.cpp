// quillet-cli avi-info and thumbs, run as programs.
#include "editor/res/Strings.h"
#include "platform/imaging/ImageDecoder.h"
#include "tests/editor/views/ViewsFixtures.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

using testing_support::runProgram;
using views_test::fixture;

// Exit codes: 0 for a readable clip, 1 when its header is refused (the JSON still carries the
// error), and 2 when no file is given.
TEST(AviInfoCommand, PrintsTheHeaderAsJson) {
    const auto cram = runProgram("quillet-cli", {"avi-info", fixture("clip-cram.avi")});
    EXPECT_EQ(cram.exitCode, 0) << cram.err;
    // The whole line is compared, so any change of field order or spacing in the output fails
    // here.
    EXPECT_EQ(
        cram.out,
        "{\"valid\":true,\"allowed\":true,\"codec\":\"CRAM; Microsoft Video 1\",\"error\":\"\","
        "\"width\":64,\"height\":48,\"streams\":1,\"frames\":10,\"fps\":25,\"bitsPerPixel\":16}\n");

    const auto refused = runProgram("quillet-cli", {"avi-info", fixture("clip-extra-chunk.avi")});
    EXPECT_EQ(refused.exitCode, 1);
    // The expected error comes from the same string table the program uses, so a reworded message
    // needs no change here.
    const std::string unknownHeader(quillet::text(quillet::kClipUnknownFileHeader));
    EXPECT_NE(refused.out.find("\"error\":\"" + unknownHeader + "\""), std::string::npos)
        << refused.out;

    EXPECT_EQ(runProgram("quillet-cli", {"avi-info"}).exitCode, 2);
}

// Two four-byte spans of a valid clip are overwritten and the copy is written to a temporary
// folder. The command must still exit 0 and report the clip as not allowed.
TEST(AviInfoCommand, CodecBytesThatAreNotTextStillGiveJson) {
    testing_support::TempDir dir;
    std::string clip = testing_support::readFile(fixture("clip-cinepak.avi"));
    clip.replace(112, 4, "\xC3\x28\xFF\xFE"); // handler code: invalid UTF-8
    clip.replace(188, 4, std::string("\xF0\0\0\0", 4));
    testing_support::writeFile(dir / "odd.avi", clip);
    const auto result = runProgram("quillet-cli", {"avi-info", dir.str("odd.avi")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("\"allowed\":false"), std::string::npos) << result.out;
}

// Three images and a text file go in. The expected line is built with 3 for both counts, so the
// text file counts in neither.
TEST(ThumbsCommand, TimesTheRunAndWritesThePictures) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "photos");
    for (const char* name : {"large.jpg", "quarters.png", "orientation-6.jpg"})
        testing_support::writeFile(dir / "photos" / name, testing_support::readFile(fixture(name)));
    testing_support::writeFile(dir / "photos" / "notes.txt", "not an image");

    const auto result = runProgram(
        "quillet-cli", {"thumbs", dir.str("photos"), "--size", "2", "--out", dir.str("out")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The line with the two times left out: what stands before the first and after the last.
    const std::string line = quillet::textWith(quillet::kCliThumbsTimed, {"3", "3", "@", "@"});
    // Only the text before the first '@' and after the last one is matched, so the measured times
    // may be anything.
    EXPECT_TRUE(result.out.starts_with(line.substr(0, line.find('@')))) << result.out;
    EXPECT_TRUE(result.out.ends_with(line.substr(line.rfind('@') + 1) + "\n")) << result.out;
    const auto large = platform::decodeImageFile(dir / "out" / "large.jpg.png");
    ASSERT_TRUE(large) << large.error;
    // At --size 2, large.jpg comes out at 195 x 146, the same picture size the 200 cell gives in
    // the sharpness test.
    EXPECT_EQ(large.decoded->image.size(), (platform::PixelSize{195, 146}));
    const auto turned = platform::decodeImageFile(dir / "out" / "orientation-6.jpg.png");
    ASSERT_TRUE(turned);
    // This file must come out 32 wide and 48 high.
    EXPECT_EQ(turned.decoded->image.size(), (platform::PixelSize{32, 48}));
}

// Exit 2 for a size of 5 or no folder at all, 1 for a folder that does not exist, and 0 for an
// empty folder.
TEST(ThumbsCommand, BadArguments) {
    testing_support::TempDir dir;
    EXPECT_EQ(runProgram("quillet-cli", {"thumbs", dir.str(), "--size", "5"}).exitCode, 2);
    EXPECT_EQ(runProgram("quillet-cli", {"thumbs"}).exitCode, 2);
    EXPECT_EQ(runProgram("quillet-cli", {"thumbs", dir.str("missing")}).exitCode, 1);
    const auto empty = runProgram("quillet-cli", {"thumbs", dir.str()});
    EXPECT_EQ(empty.exitCode, 0);
    const std::string counts = quillet::textWith(quillet::kCliThumbsTimed, {"0", "0"});
    // Only the two counts are filled in, so the comparison stops at the first '%' left in the
    // text.
    EXPECT_TRUE(empty.out.starts_with(counts.substr(0, counts.find('%')))) << empty.out;
}
