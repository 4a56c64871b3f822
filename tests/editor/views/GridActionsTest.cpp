// Double-click per mode and kind, and the reorder drag's marker.
#include "editor/views/GridActions.h"
#include "editor/res/Strings.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

using Action = DoubleClickDecision::Action;

// In browser mode every kind views the image. In show mode an image opens its properties, a video
// clip does nothing and a sub-show asks before it is opened.
TEST(GridActions, DoubleClickDependsOnModeAndKind) {
    struct Case {
        bool showMode;
        ThumbKind kind;
        Action action;
    };
    const Case cases[] = {
        {false, ThumbKind::Image, Action::ViewImage},
        {false, ThumbKind::SubShow, Action::ViewImage},
        {true, ThumbKind::Image, Action::ImageProperties},
        {true, ThumbKind::VideoClip, Action::None},
        {true, ThumbKind::SubShow, Action::AskOpenSubShow},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decideDoubleClick(c.showMode, c.kind, "/s/x.ini", "/s").action, c.action)
            << c.showMode << static_cast<int>(c.kind);
}

TEST(GridActions, TheSubShowQuestionNamesItRelativeToTheFolder) {
    struct Case {
        const char* path;
        const char* folder;
        const char* named; // the sub-show as the question names it
    };
    // The folder is stripped with or without its trailing slash and the ".ini" extension is
    // dropped. "/shows/mainly" keeps its full path, so the prefix has to end at a separator. The
    // last case matches the folder regardless of case but names the sub-show in the path's own
    // case.
    const Case cases[] = {
        {"/shows/main/part/two.ini", "/shows/main", "part/two"},
        {"/shows/main/part/two.ini", "/shows/main/", "part/two"},
        {"/elsewhere/two.ini", "/shows/main", "/elsewhere/two"},
        {"/shows/mainly/two.ini", "/shows/main", "/shows/mainly/two"},
        {"C:\\Show\\Sub\\X.INI", "c:\\show", "Sub\\X"},
    };
    for (const Case& c : cases) {
        const DoubleClickDecision d = decideDoubleClick(true, ThumbKind::SubShow, c.path, c.folder);
        EXPECT_EQ(d.question, textWith(kOpenSubShowQuestion, c.named)) << c.path;
        EXPECT_EQ(d.showPath, c.path);
    }
}

TEST(GridActions, TheMarkerGoesBeforeTheItemOrAfterTheLast) {
    const Rect item{100, 50, 200, 150};
    const Rect last{300, 150, 400, 250};
    // Beside an item the marker straddles its left edge: x from 100-5 to 100+4, y from one above
    // 50 down to 150. With no item it follows the last one: x from 400-4 to 400+5, y from 149 to
    // 250. With neither there is no marker.
    EXPECT_EQ(reorderMarker(item, last), (Rect{95, 49, 104, 150}));
    EXPECT_EQ(reorderMarker(std::nullopt, last), (Rect{396, 149, 405, 250}));
    EXPECT_EQ(reorderMarker(std::nullopt, std::nullopt), std::nullopt);
}

TEST(GridActions, TheMarkerIsARedBarWithWhiteEdgesAroundItsStem) {
    const auto lines = reorderMarkerLines({95, 49, 104, 150});
    // Red caps run along the top and bottom rows, with a shorter red step inside each cap and a
    // red stem at x 99. White lines one pixel to either side of the stem keep it visible on any
    // background.
    const std::vector<MarkerLine> expected{
        {95, 49, 103, 49, kMarkerRed},     {95, 149, 103, 149, kMarkerRed},
        {98, 50, 100, 50, kMarkerRed},     {98, 148, 100, 148, kMarkerRed},
        {99, 49, 99, 149, kMarkerRed},     {98, 51, 98, 148, kMarkerWhite},
        {100, 51, 100, 148, kMarkerWhite},
    };
    EXPECT_EQ(lines, expected);
}

TEST(GridActions, AutoScrollAtTheEdges) {
    // A point above the top scrolls by its distance (-20), but not when the third argument is
    // already 0. A point inside the height does not scroll, and 430 against a height of 400
    // scrolls down by 31.
    EXPECT_EQ(reorderAutoScroll(-20, 400, 100), -20);
    EXPECT_EQ(reorderAutoScroll(-20, 400, 0), 0) << "already at the top";
    EXPECT_EQ(reorderAutoScroll(200, 400, 100), 0);
    EXPECT_EQ(reorderAutoScroll(430, 400, 0), 31);
}

} // namespace
