#include "editor/views/ThumbPictureWindow.h"

#include "editor/views/CThumbList.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

// A grid of T = 100 in a view 1,000 pixels wide (10 columns) and 300 pixels tall (3 rows in
// sight when scrolled to a row's top), with pictures of 1,000 bytes: a row holds 10,000 bytes.
constexpr int kCell = 100;
constexpr int kViewHeight = 300;
constexpr std::size_t kPicture = 1000;

ThumbLayout gridOf(std::size_t count) {
    return ThumbLayout::compute(count, kCell, 1000);
}

} // namespace

TEST(ThumbPictureWindow, TheRowsInSight) {
    const struct {
        std::size_t count;
        int scrollTop;
        ItemRange sight;
    } cases[] = {
        {0, 0, {0, 0}},             // nothing listed
        {5, 0, {0, 5}},             // fewer items than a row
        {1000, 0, {0, 30}},         // rows 0 to 2
        {1000, 50, {0, 40}},        // rows 0 (half) to 3 (half)
        {1000, 9700, {970, 1000}},  // the last three rows
        {1000, 99999, {990, 1000}}, // scrolled past the end: the last row
        {995, 9700, {970, 995}},    // a last row not filled
    };
    for (const auto& c : cases)
        EXPECT_EQ(itemsInSight(c.count, gridOf(c.count), c.scrollTop, kViewHeight), c.sight)
            << c.count << " at " << c.scrollTop;
}

// The kept pictures over scroll positions and budgets: rows in sight, the budget's rows split
// above and below, a side cut short at an end of the list handing its rows to the other.
TEST(ThumbPictureWindow, TheKeptPicturesFollowTheScrollWithinTheBudget) {
    const struct {
        const char* what;
        std::size_t count;
        int scrollTop;
        std::size_t budget;
        ItemRange kept;
    } cases[] = {
        {"an empty list", 0, 0, 200'000, {0, 0}},
        {"a short list keeps everything", 50, 0, 200'000, {0, 50}},
        {"20 rows: 3 in sight, 17 around; at the top all below", 100'000, 0, 200'000, {0, 200}},
        {"in the middle: 8 rows above, 9 below", 100'000, 50'000, 200'000, {4920, 5120}},
        {"near the top: what does not fit above goes below", 100'000, 300, 200'000, {0, 200}},
        {"at the end: all above", 100'000, 999'700, 200'000, {99'800, 100'000}},
        {"a tiny budget still keeps a screen above and below", 100'000, 50'000, 1, {4970, 5060}},
        {"at the top with a tiny budget: two screens below", 100'000, 0, 1, {0, 90}},
        {"a budget larger than the list keeps it all", 1000, 5000, 100'000'000, {0, 1000}},
    };
    for (const auto& c : cases) {
        const ItemRange kept = keptPictureRange(c.count, gridOf(c.count), c.scrollTop, kViewHeight,
                                                kPicture, c.budget);
        EXPECT_EQ(kept, c.kept) << c.what;
        // The cells in sight are always among the kept ones.
        const ItemRange sight = itemsInSight(c.count, gridOf(c.count), c.scrollTop, kViewHeight);
        EXPECT_LE(kept.first, sight.first) << c.what;
        EXPECT_GE(kept.last, sight.last) << c.what;
    }
}

// A folder of 50,000 photographs at T = 200 on a 1920 x 1080 view: the kept pictures stay far
// below what all of them would take, wherever the grid is scrolled.
TEST(ThumbPictureWindow, FiftyThousandCellsKeepABoundedShare) {
    const std::size_t count = 50'000;
    const ThumbLayout layout = ThumbLayout::compute(count, 200, 1920);
    const std::size_t bytes = largestPictureBytes(200, 1.0);
    EXPECT_EQ(bytes, std::size_t{195} * 195 * 4);
    for (const int scrollTop : {0, 100'000, 500'000, 1'000'000, 10'000'000}) {
        const ItemRange kept = keptPictureRange(count, layout, scrollTop, 1080, bytes);
        EXPECT_LE(kept.size() * bytes, kPictureBudgetBytes + 9 * bytes) << scrollTop;
        EXPECT_GT(kept.size(), 3 * itemsInSight(count, layout, scrollTop, 1080).size());
    }
    EXPECT_EQ(largestPictureBytes(100, 2.0), std::size_t{190} * 190 * 4);
}

namespace {

// A made image with a picture of its own.
ThumbResult madeImage(const CThumbList& list, std::size_t index) {
    ThumbResult result;
    result.index = index;
    result.path = list.item(index)->path;
    result.content.kind = thumbKindFromName(result.path);
    result.content.loaded = true;
    result.content.pictureSize = {4, 3};
    result.content.picture =
        std::make_shared<const platform::RgbaImage>(4, 3, platform::Rgba{10, 20, 30});
    return result;
}

void fill(CThumbList& list, const std::vector<std::string>& paths) {
    ThumbListChange change;
    change.clear = true;
    ScanOutcome scan;
    scan.clearFirst = true;
    scan.appended = paths;
    change.scan = scan;
    ASSERT_TRUE(list.apply(change));
}

} // namespace

// Only the window keeps pictures: those outside it go when the window is set and when they are
// made; a cell that let its picture go stays made (label, size) and takes it back when read
// again inside the window. Clips and sub-shows keep the program's own pictures.
TEST(ThumbPictureWindow, TheListLetsPicturesOutsideTheWindowGo) {
    CThumbList list;
    fill(list, {"/p/0.jpg", "/p/1.jpg", "/p/2.avi", "/p/3.jpg", "/p/4.jpg", "/p/5.jpg"});
    for (std::size_t i = 0; i < 4; ++i) {
        ThumbResult made = madeImage(list, i);
        made.content.label = "label " + std::to_string(i);
        ASSERT_TRUE(list.apply(std::move(made)));
    }
    list.setPictureWindow(ItemRange{1, 3});
    EXPECT_TRUE(list.item(0)->pictureDropped());
    EXPECT_TRUE(list.item(0)->loaded());
    EXPECT_EQ(list.item(0)->content.label, "label 0");
    EXPECT_TRUE(list.item(1)->content.picture);
    EXPECT_TRUE(list.item(2)->content.picture); // in the window
    EXPECT_TRUE(list.item(3)->pictureDropped());
    EXPECT_FALSE(list.item(5)->pictureDropped()); // never made: nothing to read again

    // A clip outside the window keeps its picture.
    list.setPictureWindow(ItemRange{0, 1});
    EXPECT_TRUE(list.item(2)->content.picture);
    EXPECT_FALSE(list.item(2)->pictureDropped());
    EXPECT_TRUE(list.item(1)->pictureDropped());

    // Made outside the window: taken without its picture.
    ASSERT_TRUE(list.apply(madeImage(list, 4)));
    EXPECT_TRUE(list.item(4)->loaded());
    EXPECT_TRUE(list.item(4)->pictureDropped());

    // Read again: taken only by the same file's cell that lost its picture, inside the window.
    list.setPictureWindow(ItemRange{0, 6});
    const struct {
        const char* what;
        std::size_t index;
        std::string path;
        bool loaded;
        bool taken;
    } rereads[] = {
        {"another file at the index", 0, "/p/9.jpg", true, false},
        {"the read failed", 0, "/p/0.jpg", false, false},
        {"a cell that still has its picture", 2, "/p/2.avi", true, false},
        {"a cell never made", 5, "/p/5.jpg", true, false},
        {"the cell that let it go", 0, "/p/0.jpg", true, true},
    };
    for (const auto& r : rereads) {
        ThumbResult result = madeImage(list, r.index);
        result.path = r.path;
        result.content.loaded = r.loaded;
        EXPECT_EQ(list.applyReread(std::move(result)), r.taken) << r.what;
    }
    EXPECT_FALSE(list.item(0)->pictureDropped());
    list.setPictureWindow(ItemRange{0, 2});
    ThumbResult outside = madeImage(list, 3);
    EXPECT_FALSE(list.applyReread(std::move(outside))); // the window moved on meanwhile
    EXPECT_TRUE(list.item(3)->pictureDropped());

    // Without a window every picture stays.
    list.setPictureWindow(std::nullopt);
    ASSERT_TRUE(list.apply(madeImage(list, 5)));
    EXPECT_TRUE(list.item(5)->content.picture);
}
