/*
 * Checks that a progressive JPEG asked for a small size is decoded at a reduced scale from only
 * its first scans, and that the result stays close to the full decode scaled down. The helpers
 * count start-of-scan markers in the raw bytes and build DecodeOptions that request a fixed
 * minimum size. Each test compares the image size and scansUsed that the decoder reports, where a
 * scansUsed of 0 goes with a decode of every scan.
 */
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/ImageTransforms.h"

#include "tests/platform/imaging/ImagingFixtures.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace platform;
using namespace imaging_test;

namespace {

// The scans of a JPEG file: its start-of-scan markers.
int scanCount(const std::string& bytes) {
    int scans = 0;
    // Stops one byte short of the end so bytes[i + 1] stays in range; an empty or one-byte string
    // gives 0.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) == 0xFF &&
            static_cast<unsigned char>(bytes[i + 1]) == 0xDA)
            ++scans;
    return scans;
}

DecodeOptions atLeast(PixelSize needed) {
    DecodeOptions options;
    // The callback ignores the PixelSize it is handed and asks for the same minimum every time.
    options.atLeast = [needed](PixelSize) { return needed; };
    return options;
}

} // namespace

TEST(ProgressiveJpeg, AnEighthComesFromTheFirstScansAndMatchesTheFullPictureScaled) {
    const std::string bytes = testing_support::readFile(fixture("photo-progressive.jpg"));
    const int scans = scanCount(bytes);
    ASSERT_GT(scans, 3); // a real progressive file
    const DecodeResult reduced =
        decodeImageFile(fixture("photo-progressive.jpg"), atLeast({95, 71}));
    ASSERT_TRUE(reduced) << reduced.error;
    // An eighth of 800 x 600 is 100 x 75, which still covers the requested 95 x 71.
    EXPECT_EQ(reduced.decoded->image.size(), (PixelSize{100, 75}));
    EXPECT_EQ(reduced.decoded->sourceSize, (PixelSize{800, 600}));
    EXPECT_GE(reduced.decoded->scansUsed, 1);
    EXPECT_LT(reduced.decoded->scansUsed, scans); // the rest of the file was never decoded

    const DecodeResult full = decodeImageFile(fixture("photo-progressive.jpg"));
    ASSERT_TRUE(full);
    EXPECT_EQ(full.decoded->scansUsed, 0);
    const RgbaImage scaled = resampled(full.decoded->image, 100, 75);
    const Difference d = differenceOf(reduced.decoded->image, scaled);
    // The reduced decode and the resampled full decode come about differently, so they are held
    // only to a small tolerance, not to equality.
    EXPECT_LT(d.mean, 2.0);
    EXPECT_LE(d.largest, 24);
}

TEST(ProgressiveJpeg, LargerScalesAndBaselineFilesDecodeEveryScan) {
    // A quarter needs more than the DC coefficients; a baseline file has a single scan anyway.
    const DecodeResult quarter =
        decodeImageFile(fixture("photo-progressive.jpg"), atLeast({150, 110}));
    ASSERT_TRUE(quarter);
    EXPECT_EQ(quarter.decoded->image.size(), (PixelSize{200, 150}));
    EXPECT_EQ(quarter.decoded->scansUsed, 0);
    const DecodeResult baseline = decodeImageFile(fixture("large.jpg"), atLeast({100, 75}));
    ASSERT_TRUE(baseline);
    EXPECT_EQ(baseline.decoded->image.size(), (PixelSize{200, 150}));
    EXPECT_EQ(baseline.decoded->scansUsed, 0);
}

TEST(ProgressiveJpeg, ATruncatedProgressiveFileStillGivesItsEighth) {
    // Cut after the first scans: what the first scans carry is all an eighth needs.
    std::string bytes = testing_support::readFile(fixture("photo-progressive.jpg"));
    // Halving the file keeps its opening scans and drops the rest, so the in-memory decode must
    // succeed without the later ones.
    bytes.resize(bytes.size() / 2);
    const DecodeResult reduced = decodeImageBytes(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, atLeast({95, 71}));
    ASSERT_TRUE(reduced) << reduced.error;
    const DecodeResult full = decodeImageFile(fixture("photo-progressive.jpg"));
    ASSERT_TRUE(full);
    EXPECT_LT(differenceOf(reduced.decoded->image, resampled(full.decoded->image, 100, 75)).mean,
              2.0);
}
