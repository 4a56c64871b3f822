/*
 * Tests the info tips: splitting tip text into an optional leading picture and lines, sizing the
 * tip and placing it in the client area, loading the tip picture, and CInfoTipManager's timing.
 * The manager needs create() before it shows anything, and addRegion ties a text to a rectangle.
 * It is driven by mouse(point, ms) and tick(ms) calls and answers each with an Action of None,
 * Show or Hide. reset() hides the tip and drops every region.
 */
#include "editor/views/pictures/CPictureHolder.h"
#include "editor/views/tips/CInfoTipManager.h"
#include "editor/views/tips/InfoTipText.h"

#include "tests/editor/views/ViewsFixtures.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace quillet;
using Kind = CInfoTipManager::Action::Kind;

TEST(TipText, PictureReferenceAndLines) {
    struct Case {
        std::string text;
        std::string picture;
        std::vector<std::string> lines;
    };
    // Lines split on <BR> in any letter case, and an empty piece at the end is dropped. A picture
    // is taken only from a quoted src in a tag at the very start. An unquoted src drops the
    // picture but keeps the text, and an unclosed quote leaves neither picture nor lines.
    const Case cases[] = {
        {"one line", "", {"one line"}},
        {"first<BR>second", "", {"first", "second"}},
        {"first<br>second<Br>", "", {"first", "second"}}, // the empty last piece is no line
        {"<BR>after an empty one", "", {"", "after an empty one"}},
        {"a<BR><BR>b", "", {"a", "", "b"}},
        {"", "", {}},
        {"<img src=\"C:\\pics\\p.bmp\">Title<BR>More", "C:\\pics\\p.bmp", {"Title", "More"}},
        {"<IMG SRC=\"/p.gif\" width=3>Only", "/p.gif", {"Only"}},
        {"<IMG SRC=p.gif>No quotes", "", {"No quotes"}},
        {"<IMG SRC=\"/never closed", "", {}},
        {"Text <IMG SRC=\"/p.gif\">", "", {"Text <IMG SRC=\"/p.gif\">"}}, // only at the start
    };
    for (const Case& c : cases) {
        const TipText tip = parseTipText(c.text);
        EXPECT_EQ(tip.picturePath, c.picture) << c.text;
        EXPECT_EQ(tip.lines, c.lines) << c.text;
    }
}

TEST(TipText, SizeAndPlacement) {
    // Lines are 14 high, so three lines give 3*14+4 = 46, and the widest line plus 6 gives 106. A
    // picture adds its width plus 5, and the height is the larger of the lines plus 4 and the
    // picture plus 2, so a 20 by 10 picture gives 131 by 18.
    EXPECT_EQ(tipSize({40, 100, 60}, 14, std::nullopt), (Size{106, 46}));
    EXPECT_EQ(tipSize({100, 80}, 14, Size{40, 40}), (Size{151, 42})); // 100 + 6 + 45; 40 + 2 > 32
    EXPECT_EQ(tipSize({100}, 14, Size{20, 10}), (Size{131, 18}));

    const Size client{800, 600};
    // The tip starts 22 below the point. It is pulled left to end at the right edge (800-150 =
    // 650), never starts left of 0 even when wider than the client, and near the bottom it moves
    // above the point.
    EXPECT_EQ(tipRect({100, 100}, {150, 40}, client), (Rect{100, 122, 250, 162}));
    EXPECT_EQ(tipRect({700, 100}, {150, 40}, client), (Rect{650, 122, 800, 162})); // right edge
    EXPECT_EQ(tipRect({10, 100}, {900, 40}, client), (Rect{0, 122, 900, 162}));    // not below 0
    EXPECT_EQ(tipRect({100, 570}, {150, 40}, client), (Rect{100, 530, 250, 574})); // above

    // Text starts at (2, 1), or to the right of the picture at its width plus 7.
    EXPECT_EQ(tipTextOrigin(std::nullopt), (Point{2, 1}));
    EXPECT_EQ(tipTextOrigin(Size{40, 40}), (Point{47, 1}));
}

TEST(TipText, OnlySmallReadablePicturesAreUsed) {
    testing_support::TempDir dir;
    // A picture 48 wide is refused and a 32 by 32 icon is taken. A missing file and an empty path
    // both fail.
    const std::string picture = views_test::fixture("quarters.bmp"); // 48 x 32: too wide
    CPictureHolder holder;
    EXPECT_FALSE(loadTipPicture(holder, picture));
    EXPECT_FALSE(loadTipPicture(holder, dir.str("missing.bmp")));
    EXPECT_FALSE(loadTipPicture(holder, ""));
    EXPECT_TRUE(loadTipPicture(holder, views_test::fixture("quarters.ico"))); // 32 x 32
    EXPECT_EQ(holder.size(), (Size{32, 32}));
}

namespace {

// The two regions overlap between 50 and 100 on both axes.
struct TipFixture {
    CInfoTipManager tips;
    TipFixture() {
        tips.create();
        tips.addRegion({0, 0, 100, 100}, "first");
        tips.addRegion({50, 50, 200, 200}, "second");
    }
};

} // namespace

TEST(InfoTipManager, ShowsAfterHalfASecondOfRest) {
    TipFixture f;
    // mouse() only starts a pending rest. The tip shows on the first tick more than 500 ms later,
    // and only once.
    EXPECT_EQ(f.tips.mouse({10, 10}, 1000).kind, Kind::None);
    EXPECT_TRUE(f.tips.pending());
    EXPECT_EQ(f.tips.tick(1200).kind, Kind::None);
    EXPECT_EQ(f.tips.tick(1500).kind, Kind::None); // exactly 500 ms is not more than 500
    const auto shown = f.tips.tick(1501);
    EXPECT_EQ(shown, (CInfoTipManager::Action{Kind::Show, "first", {10, 10}}));
    EXPECT_TRUE(f.tips.shown());
    EXPECT_EQ(f.tips.tick(1700).kind, Kind::None); // shown once only
}

TEST(InfoTipManager, OverlappingRegionsTakeTheFirstAdded) {
    TipFixture f;
    // The point (60, 60) lies in both regions, and the first region added wins.
    f.tips.mouse({60, 60}, 0);
    EXPECT_EQ(f.tips.tick(600).text, "first");
}

TEST(InfoTipManager, HiddenAfterFiveSecondsAndNotAgainUntilTheRegionWasLeft) {
    TipFixture f;
    f.tips.mouse({10, 10}, 0);
    ASSERT_EQ(f.tips.tick(600).kind, Kind::Show);
    // The tip is hidden once more than 5000 ms have passed since the rest began at 0, and it is
    // then suppressed.
    EXPECT_EQ(f.tips.tick(5000).kind, Kind::None);
    EXPECT_EQ(f.tips.tick(5001).kind, Kind::Hide);
    EXPECT_TRUE(f.tips.suppressed());
    for (std::int64_t t = 5200; t < 12000; t += 200)
        EXPECT_EQ(f.tips.tick(t).kind, Kind::None) << t;

    // Moving inside the region keeps it suppressed.
    f.tips.mouse({20, 20}, 12000);
    EXPECT_EQ(f.tips.tick(13000).kind, Kind::None);
    // Leaving the region lifts the suppression; coming back shows it again.
    f.tips.mouse({300, 300}, 13100);
    EXPECT_FALSE(f.tips.suppressed());
    f.tips.mouse({20, 20}, 13200);
    EXPECT_EQ(f.tips.tick(13800).kind, Kind::Show);
}

TEST(InfoTipManager, MovingHidesAndSuppresses) {
    TipFixture f;
    f.tips.mouse({10, 10}, 0);
    ASSERT_EQ(f.tips.tick(600).kind, Kind::Show);
    // A move of one pixel on each axis is ignored, while a two-pixel move hides the tip and
    // suppresses it.
    EXPECT_EQ(f.tips.mouse({11, 11}, 700).kind, Kind::None); // one pixel is no move
    EXPECT_EQ(f.tips.mouse({13, 11}, 800).kind, Kind::Hide);
    EXPECT_TRUE(f.tips.suppressed());
    EXPECT_EQ(f.tips.tick(2000).kind, Kind::None);

    // (-1, -1) is how callers hide a tip.
    TipFixture g;
    g.tips.mouse({10, 10}, 0);
    ASSERT_EQ(g.tips.tick(600).kind, Kind::Show);
    EXPECT_EQ(g.tips.mouse({-1, -1}, 700).kind, Kind::Hide);
}

TEST(InfoTipManager, OffUntilCreatedAndAfterReset) {
    // Without create(), a rest over a region shows nothing.
    CInfoTipManager tips;
    tips.addRegion({0, 0, 10, 10}, "x");
    tips.mouse({1, 1}, 0);
    EXPECT_EQ(tips.tick(1000).kind, Kind::None);

    TipFixture f;
    f.tips.mouse({10, 10}, 0);
    ASSERT_EQ(f.tips.tick(600).kind, Kind::Show);
    // reset() returns Hide and removes the regions, so resting at the old point later shows
    // nothing.
    EXPECT_EQ(f.tips.reset().kind, Kind::Hide);
    EXPECT_TRUE(f.tips.regions().empty());
    f.tips.mouse({10, 10}, 700);
    EXPECT_EQ(f.tips.tick(2000).kind, Kind::None);

    // With no regions a move suppresses.
    CInfoTipManager empty;
    empty.create();
    empty.mouse({1, 1}, 0);
    EXPECT_TRUE(empty.suppressed());
}
