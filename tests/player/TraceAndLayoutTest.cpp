#include "player/DesignLayout.h"
#include "player/TraceLog.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(TraceLog, JsonStringsStayValid) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line\nbreak\t", "\"line\\u000abreak\\u0009\""},
        {"Süd", "\"Süd\""},
        {std::string("S\xFC"
                     "d"),
         "\"S\\u00fcd\""}, // a Latin-1 byte in a file name
    };
    for (const auto& [text, json] : cases)
        EXPECT_EQ(jsonString(text), json);
}

TEST(TraceLog, NothingIsWrittenAfterTheExit) {
    testing_support::TempDir dir;
    {
        TraceLog trace(dir.str("trace.jsonl"));
        trace.printScreenLock(true);
        trace.showEnded(0, "escape");
        // What still unwinds after the exit (a dialog's return, the window's close) is dropped.
        trace.printScreenLock(false);
        trace.problem("late", "/s/a.jpg");
        trace.write("late", "");
    }
    const std::string lines = testing_support::readFile(dir / "trace.jsonl");
    ASSERT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
    EXPECT_NE(lines.rfind("{\"event\":\"exit\"", lines.size() - 2), std::string::npos);
    EXPECT_EQ(lines.find("late"), std::string::npos);
}

bool inside(const LayoutRect& inner, const LayoutRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool overlaps(const LayoutRect& a, const LayoutRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(DesignLayout, EveryDesignAndLayoutKeepsButtonsOffTheCanvas) {
    const LayoutRect window{0, 0, 640, 480};
    for (int layout = 0; layout < 4; ++layout)
        for (int code = 0; code < 8; ++code) {
            const int skin = layout * 1000 + code;
            const DesignLayout d = layoutDesign(skin, 640, 480, true, true);
            EXPECT_TRUE(inside(d.canvas, window)) << skin;
            EXPECT_EQ(d.buttons.size(), kPlayerButtons.size()) << skin;
            for (const auto& [button, r] : d.buttons) {
                EXPECT_TRUE(inside(r, d.buttonBar)) << skin;
                EXPECT_FALSE(overlaps(r, d.canvas)) << skin;
            }
            EXPECT_FALSE(overlaps(d.statusLine, d.canvas)) << skin;
        }
}

// BUTTON_POS moves the run of buttons along its bar: centred (0, and any unknown value), at the
// start (1: left, or top of a bar at the side) or at the end (2: right, or bottom); the bar and
// the canvas stay where they are.
TEST(DesignLayout, ButtonPosMovesTheButtonsAlongTheirBar) {
    enum class Expect { Centre, Start, End };
    struct Case {
        int skin;
        int buttonPos;
        Expect where;
    };
    const Case cases[] = {
        {4, 0, Expect::Centre}, {4, 1, Expect::Start},     {4, 2, Expect::End},
        {4, 7, Expect::Centre}, {4, -1, Expect::Centre},   {1004, 1, Expect::Start},
        {1004, 2, Expect::End}, {2004, 0, Expect::Centre}, {2004, 1, Expect::Start},
        {2004, 2, Expect::End}, {3001, 1, Expect::Start},  {3001, 2, Expect::End},
        {2007, 2, Expect::End}, // Spartan: Layout-1 only, still at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "SKIN=" << c.skin << " BUTTON_POS=" << c.buttonPos);
        const DesignLayout centred = layoutDesign(c.skin, 640, 480, true, true, 0);
        const DesignLayout d = layoutDesign(c.skin, 640, 480, true, true, c.buttonPos);
        EXPECT_EQ(d.buttonBar, centred.buttonBar);
        EXPECT_EQ(d.canvas, centred.canvas);
        ASSERT_EQ(d.buttons.size(), kPlayerButtons.size());
        const LayoutRect& bar = d.buttonBar;
        const LayoutRect& first = d.buttons.front().second;
        const LayoutRect& last = d.buttons.back().second;
        const bool vertical = bar.height > bar.width;
        // Along the bar: the space before the first button and after the last one.
        const int before = vertical ? first.y - bar.y : first.x - bar.x;
        const int after = vertical ? bar.y + bar.height - (last.y + last.height)
                                   : bar.x + bar.width - (last.x + last.width);
        // Across the bar: the gap that the buttons keep from its edge.
        const int gap = vertical ? first.x - bar.x : first.y - bar.y;
        switch (c.where) {
        case Expect::Centre:
            EXPECT_LE(std::abs(before - after), 1);
            break;
        case Expect::Start:
            EXPECT_EQ(before, gap);
            EXPECT_GT(after, before);
            break;
        case Expect::End:
            EXPECT_EQ(after, gap);
            EXPECT_GT(before, after);
            break;
        }
        for (const auto& [button, r] : d.buttons)
            EXPECT_TRUE(inside(r, bar));
    }
}

TEST(DesignLayout, LayoutsPlaceTheBarAndSpartanKeepsTheFirst) {
    EXPECT_GT(layoutDesign(0004, 640, 480, true, false).buttonBar.y, 400); // Layout-1: below
    EXPECT_EQ(layoutDesign(1004, 640, 480, true, false).buttonBar.y, 0);   // Layout-2: above
    EXPECT_GT(layoutDesign(2004, 640, 480, true, false).buttonBar.x, 500); // Layout-3: right
    EXPECT_GT(layoutDesign(2007, 640, 480, true, false).buttonBar.y,
              400);                                                    // Design-8: Layout-1 only
    const DesignLayout bare = layoutDesign(3, 640, 480, false, false); // no buttons, no border
    EXPECT_TRUE(bare.buttonBar.empty());
    EXPECT_EQ(bare.canvas, (LayoutRect{0, 0, 640, 480}));
}

} // namespace
} // namespace orvane
