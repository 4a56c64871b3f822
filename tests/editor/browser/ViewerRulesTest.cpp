// The image viewer's and the compare window's rules without a window: where and how large the
// viewer opens, how two pictures are laid out for comparing, what the caller's option text
// says, where the tips go, which image a step reaches, the context menu, and the changes the
// grid follows afterwards.
#include "editor/browser/ViewerRules.h"
#include "editor/res/Strings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quillet;

TEST(ViewerPlacement, NaturalSizeAtLeastTheMinimumOrScaledToTheScreen) {
    struct Case {
        const char* name;
        int width, height;
        // The screen gives its width and height, then the width and height the window frame adds.
        // The expected result gives the window rectangle, the client size, and whether the picture
        // was scaled.
        ViewerScreen screen;
        ViewerPlacement expected;
    };
    // The first case: a 100 x 80 picture is raised to the 150 x 100 minimum and centred at ((1024
    // - 150) / 2, (768 - 100) / 2) = (437, 334). With a frame of 8 and 30, a 500 x 400 client gets
    // a 508 x 430 window at (258, 169).
    const Case cases[] = {
        {"small picture: 150 x 100 client, centred",
         100,
         80,
         {1024, 768, 0, 0},
         {{437, 334, 150, 100}, 150, 100, false}},
        {"too low only: the height is raised",
         200,
         90,
         {1024, 768, 0, 0},
         {{412, 334, 200, 100}, 200, 100, false}},
        {"fits with a frame: client of its own size",
         500,
         400,
         {1024, 768, 8, 30},
         {{258, 169, 508, 430}, 500, 400, false}},
        {"4000 x 3000 on 1024 x 768: the corner, the full width",
         4000,
         3000,
         {1024, 768, 0, 0},
         {{0, 0, 1024, 768}, 1024, 768, true}},
        {"tall picture: the full height",
         1000,
         3000,
         {1920, 1080, 0, 0},
         {{0, 0, 360, 1080}, 360, 1080, true}},
        // Compared by the room the client area has, the window stays on the screen: by the
        // screen's own size this picture would get the full width and a window 791 high.
        {"a frame: the window still fits the screen",
         4001,
         3000,
         {1024, 768, 8, 30},
         {{0, 0, 992, 768}, 984, 738, true}},
        {"unmeasured screen counts as 640 x 480; never below the minimum",
         1000,
         100,
         {0, 0, 0, 0},
         {{0, 0, 640, 100}, 640, 100, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(viewerPlacement(c.width, c.height, c.screen), c.expected) << c.name;
}

TEST(ViewerOptionText, InfoTextTitleAndQuotedPaths) {
    struct Case {
        std::string text;
        ViewerOptions expected;
    };
    // The first field is the info text and the second the title path. The value of /I is taken as
    // is, leading spaces and tags included. An unclosed quote runs to the end of the text.
    const Case cases[] = {
        {R"(/T="/photos/a.jpg" /I="  a.jpg<BR>  /photos")",
         {"  a.jpg<BR>  /photos", "/photos/a.jpg"}},
        {R"(/T="/photos/a.jpg")", {"", "/photos/a.jpg"}},
        {"", {"", ""}},
        {R"(/I="runs to the end)", {"runs to the end", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseViewerOptions(c.text), c.expected) << c.text;
    // viewerOptionText writes what parseViewerOptions reads, so the round trip gives back the same
    // title and info.
    EXPECT_EQ(parseViewerOptions(viewerOptionText("/p/b.png", "label")),
              (ViewerOptions{"label", "/p/b.png"}));

    EXPECT_EQ(unquotedPath("\"/photos/a b.jpg\""), "/photos/a b.jpg");
    EXPECT_EQ(unquotedPath("/photos/a.jpg"), "/photos/a.jpg");
    // A lone quote leaves an empty path.
    EXPECT_EQ(unquotedPath("\""), "");
}

TEST(ViewerCaption, TitleAppendedAndPathReplacedAfterTheDash) {
    const std::string caption(text(kViewerCaption));
    // A caption with no dash part stays as it is.
    EXPECT_EQ(viewerCaptionFor(caption, "/p/a.jpg"), caption);
    EXPECT_EQ(captionWithTitle(caption, "/p/a.jpg"), caption + " - /p/a.jpg");
    EXPECT_EQ(captionWithTitle(caption, ""), caption);
    // Only the text after the dash is replaced, so stepping to another picture does not append a
    // second title.
    EXPECT_EQ(viewerCaptionFor(caption + " - /p/a.jpg", "/p/b.jpg"), caption + " - /p/b.jpg");
}

TEST(ViewerTips, RegionsInsetOverTheClientAndOverThePicture) {
    // The region is inset 20 at the left and right, 5 at the top and 20 at the bottom: 500 - 40 =
    // 460 wide and 400 - 25 = 375 high.
    EXPECT_EQ(fileInfoTipRegion(500, 400), (ViewerRect{20, 5, 460, 375}));
    // A client smaller than the insets gives a width and height of zero, never a negative one.
    EXPECT_EQ(fileInfoTipRegion(30, 20), (ViewerRect{20, 5, 0, 0}));
    struct Case {
        ViewerRect drawn;
        ViewerRect expected;
    };
    const Case cases[] = {
        {{10, 10, 300, 60}, {30, 10, 260, 60}}, // inset only along the long axis
        {{0, 0, 80, 81}, {0, 20, 80, 41}},      // 80 is not larger than 80
        {{5, 5, 200, 200}, {25, 25, 160, 160}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureTipRegion(c.drawn), c.expected);
}

TEST(CompareLayout, OrientationChoosesTheLayoutAndBothScaleTogether) {
    const ViewerScreen screen{1003, 803, 0, 0}; // room for the pictures: 1000 x 800
    struct Case {
        const char* name;
        int w1, h1, w2, h2;
        CompareLayout expected;
    };
    // The first field is the layout the case's name describes, then the scale shared by both
    // pictures and their two rectangles. The pictures start at 1 and have a one-pixel gap between
    // them: in the first case, 400 + 1 + 1 = 402.
    const Case cases[] = {
        {"two squares count as landscape: one above the other",
         800,
         800,
         800,
         800,
         {0, 0.5, {1, 1, 400, 400}, {1, 402, 400, 400}}},
        {"both landscape and small: unscaled",
         200,
         100,
         300,
         150,
         {0, 1.0, {1, 1, 200, 100}, {1, 102, 300, 150}}},
        {"both portrait: side by side",
         600,
         1600,
         400,
         1600,
         {1, 0.5, {1, 1, 300, 800}, {302, 1, 200, 800}}},
        {"first portrait, second landscape",
         300,
         400,
         400,
         300,
         {2, 1.0, {1, 1, 300, 400}, {302, 1, 400, 300}}},
        {"first landscape, second portrait: the smaller factor wins",
         1500,
         500,
         500,
         1000,
         {3, 0.5, {1, 1, 750, 250}, {752, 1, 250, 500}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compareLayout(c.w1, c.h1, c.w2, c.h2, screen), c.expected) << c.name;
    // Zero-sized pictures give empty rectangles, never a division by zero.
    const CompareLayout empty = compareLayout(0, 0, 0, 0, screen);
    EXPECT_EQ(empty.first.width, 0);
    EXPECT_EQ(empty.scale, 1.0);
}

TEST(CompareLayout, ClickHitsTheFirstTheSecondOrNeither) {
    // This is the layout of the fourth case above: the first picture covers x 1..300 and y 1..400,
    // and the second covers x 302..701 and y 1..300.
    const CompareLayout layout = compareLayout(300, 400, 400, 300, {1003, 803, 0, 0});
    struct Case {
        int x, y, expected;
    };
    // Both edges are inside, so (300, 400) is the first picture's last pixel. The gap column 301,
    // the area below the second picture, and the border at (0, 0) hit neither.
    const Case cases[] = {{10, 10, 1},  {300, 400, 1}, {302, 1, 2}, {701, 300, 2},
                          {301, 10, 0}, {500, 350, 0}, {0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(compareHit(layout, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(ViewerStep, NextAndPreviousImageInDisplayOrderStoppingAtTheEnds) {
    // Five items; the third (index 2) is no image (a clip in a show).
    const auto isImage = [](std::size_t i) { return i != 2; };
    struct Case {
        std::size_t current;
        int direction;
        std::optional<std::size_t> expected;
    };
    // Stepping skips the item that is no image, as from 1 to 3. Stepping past either end, a
    // direction of 0, and a current index outside the five items all give no target.
    const Case cases[] = {
        {1, +1, 3},  {3, -1, 1},  {3, +1, 4}, {0, +1, 1},
        {4, +1, {}}, {0, -1, {}}, {1, 0, {}}, {7, +1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepTarget(5, c.current, c.direction, isImage), c.expected)
            << c.current << " " << c.direction;
    // With only the current item an image, there is no other image to step to.
    EXPECT_EQ(stepTarget(3, 0, +1, [](std::size_t i) { return i == 0; }), std::nullopt);
}

TEST(ViewerMenu, ItemsOfBothWindowsWithTheirCommandsAndMissingWorkDisabled) {
    using enum ViewerMenuItem;
    const auto items = [](const std::vector<ViewerMenuEntry>& menu) {
        std::vector<ViewerMenuItem> out;
        for (const ViewerMenuEntry& entry : menu)
            out.push_back(entry.item);
        return out;
    };
    // The plain viewer's menu, built with an empty predicate; its enabled flags are not checked
    // here.
    const std::vector<ViewerMenuEntry> viewer = viewerMenu(false, {});
    EXPECT_EQ(items(viewer), (std::vector{Edit, Rename, Update, Information, Separator, Copy, Move,
                                          Delete, Separator, Close}));
    EXPECT_EQ(viewer.front().text, text(kViewerMenuEditImage));
    EXPECT_EQ(viewer.back().text, text(kViewerMenuCloseWindow));

    const std::vector<ViewerMenuEntry> compare =
        viewerMenu(true, [](ViewerMenuItem item) { return item != Delete && item != Rename; });
    // The compare window's menu has one item more, View, placed first.
    ASSERT_EQ(compare.size(), viewer.size() + 1);
    EXPECT_EQ(compare.front().item, View);
    EXPECT_EQ(compare.front().text, text(kViewerMenuViewImage));
    // Each entry's enabled flag follows the predicate, which also enables the separators.
    for (const ViewerMenuEntry& entry : compare)
        EXPECT_EQ(entry.enabled, entry.item != Delete && entry.item != Rename)
            << static_cast<int>(entry.item);

    struct Command {
        ViewerMenuItem item;
        int id;
    };
    // Each item has a fixed command id, and Separator has 0.
    const Command commands[] = {{View, 114},        {Edit, 126},   {Rename, 116}, {Update, 129},
                                {Information, 115}, {Copy, 112},   {Move, 113},   {Delete, 131},
                                {Close, 2},         {Separator, 0}};
    for (const Command& c : commands)
        EXPECT_EQ(viewerMenuCommand(c.item), c.id);
}

TEST(ViewerResult, ChangesOfOneFileChainToThePathTheGridKnows) {
    using Change = ViewerResult::FileChange;
    struct Case {
        const char* name;
        std::function<void(ViewerResult&)> script;
        std::vector<Change> expected;
        bool deletedOrMoved;
        bool nameChanged;
    };
    const Case cases[] = {
        {"nothing", [](ViewerResult&) {}, {}, false, false},
        {"edited",
         [](ViewerResult& r) { r.changed("/p/a.jpg"); },
         {{"/p/a.jpg", "/p/a.jpg", true}},
         false,
         false},
        {"renamed",
         [](ViewerResult& r) { r.renamed("/p/a.jpg", "/p/b.jpg"); },
         {{"/p/a.jpg", "/p/b.jpg", true}},
         false,
         true},
        {"renamed twice",
         [](ViewerResult& r) {
             r.renamed("/p/a.jpg", "/p/b.jpg");
             r.renamed("/p/b.jpg", "/p/c.jpg");
         },
         {{"/p/a.jpg", "/p/c.jpg", true}},
         false,
         true},
        {"renamed, then deleted",
         [](ViewerResult& r) {
             r.renamed("/p/a.jpg", "/p/b.jpg");
             r.removed("/p/b.jpg");
         },
         {{"/p/a.jpg", "", true}},
         true,
         false},
        {"renamed back",
         [](ViewerResult& r) {
             r.renamed("/p/a.jpg", "/p/b.jpg");
             r.renamed("/p/b.jpg", "/p/a.jpg");
         },
         {{"/p/a.jpg", "/p/a.jpg", true}},
         false,
         false},
        {"two files (stepping)",
         [](ViewerResult& r) {
             r.changed("/p/a.jpg");
             r.removed("/p/x.jpg");
         },
         {{"/p/a.jpg", "/p/a.jpg", true}, {"/p/x.jpg", "", false}},
         true,
         false},
    };
    for (const Case& c : cases) {
        ViewerResult result;
        c.script(result);
        EXPECT_EQ(result.files(), c.expected) << c.name;
        // anyChange holds exactly when at least one entry is listed.
        EXPECT_EQ(result.anyChange(), !c.expected.empty()) << c.name;
        EXPECT_EQ(result.deletedOrMoved(), c.deletedOrMoved) << c.name;
        EXPECT_EQ(result.nameChanged(), c.nameChanged) << c.name;
    }
}
