/*
 * Tests the separate pieces of a grid cell: the rule that scales a picture into a cell, the kind
 * read from a file name, the texts of a cell's label, loading a file into a ThumbContent, the
 * check that decides whether a loaded cell is out of date, and the layout of cells in columns and
 * rows. Most expectations are worked numbers, so a change to any of these rules shows up here as a
 * changed size, offset or text.
 */
#include "editor/views/ThumbContent.h"
#include "editor/res/Strings.h"
#include "editor/views/ThumbLayout.h"
#include "editor/views/ThumbTexts.h"

#include "editor/scrambler/CScrambler.h"
#include "tests/editor/views/ViewsFixtures.h"
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>

using namespace quillet;
using views_test::fixture;

TEST(ThumbScaling, TheRuleOfTheGrid) {
    struct Case {
        Size source;
        Size picture;
    };
    // The picture gets five pixels less than the cell on each axis, which leaves room for the
    // frame. Every size in the table below is measured against this 195.
    const int inner = thumbCellSizeForIndex(2) - 5; // THUMB_SIZE 2: 200 x 200 cells
    ASSERT_EQ(inner, 195);
    // The longer side is pinned to the inner size and the other side is scaled by the same ratio,
    // with the fraction dropped. A side that reaches the inner size triggers the scaling, and a
    // picture smaller on both axes is kept as it is.
    const Case cases[] = {
        {{1000, 500}, {195, 97}}, // landscape: 195 / 2.0 = 97.5, truncated
        {{80, 60}, {80, 60}},     // smaller both ways: kept
        {{194, 194}, {194, 194}},
        {{195, 100}, {195, 100}},  // not smaller than I: scaled (to the same size)
        {{500, 1000}, {97, 195}},  // portrait
        {{999, 1000}, {194, 195}}, // 999 / 1000 < 1 in whole numbers: portrait
        {{600, 600}, {195, 195}},
        {{6000, 4000}, {195, 130}},
        {{1, 5000}, {1, 195}}, // never narrower than one pixel
        {{0, 0}, {0, 0}},
    };
    // The source size goes into the failure message, so a failing row can be told apart from the
    // others.
    for (const Case& c : cases)
        EXPECT_EQ(thumbPictureSize(c.source, inner), c.picture)
            << c.source.width << "x" << c.source.height;
}

// Only the last extension counts, in any letter case and with either kind of path separator. A
// name with no known extension, or with no extension at all, is taken as an image.
TEST(ThumbKinds, FromTheName) {
    EXPECT_EQ(thumbKindFromName("/s/sub.ini"), ThumbKind::SubShow);
    EXPECT_EQ(thumbKindFromName("C:\\S\\SUB.INI"), ThumbKind::SubShow);
    EXPECT_EQ(thumbKindFromName("/s/clip.AVI"), ThumbKind::VideoClip);
    EXPECT_EQ(thumbKindFromName("/s/clip.avi.jpg"), ThumbKind::Image);
    EXPECT_EQ(thumbKindFromName("/s/photo"), ThumbKind::Image);
}

TEST(ThumbTexts, SizeDateAndPixels) {
    // Dots group the digits in threes from the right. The last value needs more than 32 bits, so
    // the size is taken as a 64-bit count.
    const std::pair<std::uint64_t, std::string> sizes[] = {
        {0, "0 Bytes"},
        {999, "999 Bytes"},
        {1000, "1.000 Bytes"},
        {123456, "123.456 Bytes"},
        {1000000, "1.000.000 Bytes"},
        {987654321, "987.654.321 Bytes"},
        {1000000000, "1.000.000.000 Bytes"},
        {12345678901, "12.345.678.901 Bytes"},
    };
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(sizeText(bytes), text);

    // dateText works in local time, so the time zone is fixed to UTC to keep the expected day from
    // moving with the machine's zone.
    setenv("TZ", "UTC", 1);
    tzset();
    // The month names are the build language's.
    const std::string march(text(kMonthMar));
    EXPECT_EQ(dateText(1709596800), "05 / " + march + " / 2024");
    EXPECT_EQ(dateText(1735689599), "31 / " + std::string(text(kMonthDec)) + " / 2024");
    // textIn picks a language by letter, whatever language the build uses.
    EXPECT_EQ(textIn(kMonthMar, 'E'), "Mar");
    EXPECT_EQ(textIn(kMonthMar, 'G'), "Mär");

    EXPECT_EQ(pixelText(1600, 1200), "1600 x 1200 Pixel");
    // A zero side means there is no known pixel size, and then the pixel text is empty rather than
    // a zero.
    EXPECT_EQ(pixelText(0, 1200), "");
    // The label joins the name, the folder, the byte size, the date and the pixel text with
    // "<BR>", and pads the short fields with spaces.
    EXPECT_EQ(thumbLabel("/pics/a.jpg", 1234, 1709596800, 640, 480),
              "  a.jpg     <BR>  /pics     <BR>  1.234 Bytes<BR>  05 / " + march +
                  " / 2024<BR>  640 x 480 Pixel");
}

TEST(ThumbLoading, ALargeJpegIsScaledIntoTheCell) {
    const ThumbContent made = loadThumbContent(fixture("large.jpg"), {200, 200}, "");
    ASSERT_TRUE(made.loaded);
    EXPECT_EQ(made.kind, ThumbKind::Image);
    EXPECT_EQ(made.innerWidth, 195);
    EXPECT_EQ(made.sourceSize, (Size{1600, 1200}));
    // 1200 * 195 / 1600 = 146.25, which is truncated to 146.
    EXPECT_EQ(made.pictureSize, (Size{195, 146}));
    EXPECT_EQ(made.pictureOffset, (Point{2, 26})); // (195 - 146) / 2 + 2
    ASSERT_TRUE(made.picture);
    EXPECT_EQ(made.picture->size(), (platform::PixelSize{195, 146}));
    // The pixel sits near the top edge, halfway across.
    const platform::Rgba top = made.picture->pixel(97, 2); // the gradient runs red to blue
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 50);
    EXPECT_EQ(made.fileSize, std::filesystem::file_size(fixture("large.jpg")));
    EXPECT_NE(made.label.find("1600 x 1200 Pixel"), std::string::npos);
    EXPECT_NE(made.label.find("  large.jpg     <BR>  "), std::string::npos);
}

TEST(ThumbLoading, SmallPicturesKeepTheirSizeAndTransparencyShowsGrey) {
    const ThumbContent small = loadThumbContent(fixture("quarters.png"), {200, 200}, "");
    ASSERT_TRUE(small.loaded);
    EXPECT_EQ(small.pictureSize, (Size{48, 32}));
    // A 48 x 32 picture is centred in 195: (195 - 48) / 2 + 2 = 75 and (195 - 32) / 2 + 2 = 83.
    EXPECT_EQ(small.pictureOffset, (Point{75, 83}));

    const ThumbContent gif = loadThumbContent(fixture("quarters-transparent.gif"), {100, 100}, "");
    ASSERT_TRUE(gif.loaded);
    // A cell of 100 leaves 95 inside. Transparent pixels are filled with the grid's grey rather
    // than left see-through.
    EXPECT_EQ(gif.picture->pixel(5, 28), kThumbGrey); // the transparent blue quarter
}

TEST(ThumbLoading, FailuresLeaveAnEmptyFrame) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir / "broken.jpg", "\xFF\xD8\xFF garbage");
    const ThumbContent broken = loadThumbContent(dir.str("broken.jpg"), {100, 100}, "");
    EXPECT_FALSE(broken.loaded);
    EXPECT_FALSE(broken.picture);
    EXPECT_EQ(broken.sourceSize, (Size{0, 0}));
    // The label is still built from the file's name, size and date. Only the pixel text is empty,
    // because no size could be read.
    EXPECT_TRUE(broken.label.ends_with("<BR>  ")); // built, without a pixel text
    // The size is the byte length of the bytes written above, so the size on disk is reported even
    // though decoding failed.
    EXPECT_EQ(broken.fileSize, 11u);

    const ThumbContent missing = loadThumbContent(dir.str("missing.jpg"), {100, 100}, "");
    EXPECT_FALSE(missing.loaded);
    // A file that does not exist gets no label at all.
    EXPECT_EQ(missing.label, "");
}

TEST(ThumbLoading, ClipsAndSubShowsShowTheProgramBitmaps) {
    const ThumbContent clip = loadThumbContent(fixture("clip-cinepak.avi"), {100, 100}, "");
    ASSERT_TRUE(clip.loaded);
    EXPECT_EQ(clip.kind, ThumbKind::VideoClip);
    EXPECT_EQ(clip.sourceSize, (Size{64, 48}));
    // The source size comes from the clip itself, but the picture is the program's own 56 x 44
    // bitmap. It is centred in 95: (95 - 56) / 2 + 2 = 21 and (95 - 44) / 2 + 2 = 27.
    EXPECT_EQ(clip.pictureSize, (Size{56, 44}));
    EXPECT_EQ(clip.pictureOffset, (Point{21, 27}));
    EXPECT_NE(clip.label.find("64 x 48 Pixel"), std::string::npos);

    EXPECT_FALSE(loadThumbContent(fixture("clip-extra-chunk.avi"), {100, 100}, "").loaded);
    EXPECT_FALSE(loadThumbContent(fixture("missing.avi"), {100, 100}, "").loaded);

    // The path does not exist, yet the load succeeds: the kind comes from the name alone and the
    // picture is the program's bitmap. No label is made for it.
    const ThumbContent show = loadThumbContent("/nowhere/sub.ini", {150, 150}, "");
    EXPECT_TRUE(show.loaded);
    EXPECT_EQ(show.kind, ThumbKind::SubShow);
    EXPECT_EQ(show.pictureSize, (Size{56, 44}));
    EXPECT_EQ(show.label, "");
}

TEST(ThumbLoading, ScrambledImagesUseTheListPassword) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir / "photo.jpg",
                               testing_support::readFile(fixture("quarters.jpg")));
    CScrambler scrambler{defaultScramblerSecrets()};
    ASSERT_TRUE(scrambler.scrambleFile(dir.str("photo.jpg"), "pw", "key"));
    EXPECT_TRUE(loadThumbContent(scrambler.outputPath(), {100, 100}, "pw").loaded);
    // The password used for scrambling is needed to load the file, and an empty one fails.
    EXPECT_FALSE(loadThumbContent(scrambler.outputPath(), {100, 100}, "").loaded);
}

TEST(ThumbLoading, ChangeCheck) {
    testing_support::TempDir dir;
    const std::string path = dir.str("a.png");
    testing_support::writeFile(path, testing_support::readFile(fixture("quarters.png")));
    const ThumbContent first = loadThumbContent(path, {100, 100}, "");
    ASSERT_TRUE(first.loaded);
    ThumbContent again;
    // An unchanged file needs no update.
    EXPECT_FALSE(thumbNeedsUpdate(path, first, {100, 100}, "", again));

    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                               std::chrono::seconds(5));
    // A newer modification time makes the check report a change and load fresh content into again.
    EXPECT_TRUE(thumbNeedsUpdate(path, first, {100, 100}, "", again));
    EXPECT_TRUE(again.loaded);

    std::filesystem::remove(path);
    EXPECT_TRUE(thumbNeedsUpdate(path, first, {100, 100}, "", again));
    // A removed file still counts as a change. The content it leaves is empty, with the default
    // Image kind.
    EXPECT_FALSE(again.loaded);
    EXPECT_FALSE(again.picture);
    EXPECT_EQ(again.kind, ThumbKind::Image);
}

TEST(ThumbLayoutTest, ColumnsRowsAndCells) {
    // 1050 / 200 gives 5 columns, and 25 items fill 5 rows. The total width is columns times cell
    // size, 1000, not the 1050 offered.
    const ThumbLayout layout = ThumbLayout::compute(25, 200, 1050);
    EXPECT_EQ(layout.columns, 5);
    EXPECT_EQ(layout.rows, 5);
    EXPECT_EQ(layout.totalSize(), (Size{1000, 1000}));
    // The rectangles start at 1 and end at left + cell size. Index 6 falls in column 1, row 1,
    // which puts it at 201.
    EXPECT_EQ(layout.cellRect(0), (Rect{1, 1, 200, 200}));
    EXPECT_EQ(layout.cellRect(6), (Rect{201, 201, 400, 400}));
    // Rows are rounded up: 26 items need a sixth row.
    EXPECT_EQ(ThumbLayout::compute(26, 200, 1050).rows, 6);

    // Even when the width is narrower than one cell, there is at least one column.
    const ThumbLayout narrow = ThumbLayout::compute(3, 200, 150); // narrower than a cell
    EXPECT_EQ(narrow.columns, 1);
    EXPECT_EQ(narrow.totalSize(), (Size{200, 600}));
    // With no items the width offered is returned as it is, and the height is 0.
    EXPECT_EQ(ThumbLayout::compute(0, 100, 500).totalSize(), (Size{500, 0}));

    EXPECT_EQ(thumbCellSizeForIndex(0), 100);
    EXPECT_EQ(thumbCellSizeForIndex(4), 300);
    // Index 7 gives the same 100 as index 0.
    EXPECT_EQ(thumbCellSizeForIndex(7), 100);
}
