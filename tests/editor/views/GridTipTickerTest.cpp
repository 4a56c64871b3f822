// The grid's cell tip in ticks: shown between the 8th and the 100th quiet tick over a cell.
#include "editor/views/tips/GridTipTicker.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

using Action = GridTipTicker::Action;

// Each tick with true counts a quiet tick over a cell. The kFirstShownTick-th tick shows the tip
// at the resting position, the tip stays up through kLastShownTick, and the next tick hides it. It
// then stays hidden without a new move.
TEST(GridTipTicker, ShownAfterEightQuietTicksAndHiddenAfterAHundred) {
    GridTipTicker tip;
    tip.mouseMoved({10, 10});
    for (int i = 1; i < GridTipTicker::kFirstShownTick; ++i)
        EXPECT_EQ(tip.tick(true), Action::None) << i;
    EXPECT_EQ(tip.tick(true), Action::Show);
    EXPECT_EQ(tip.position(), (Point{10, 10}));
    for (int i = GridTipTicker::kFirstShownTick + 1; i <= GridTipTicker::kLastShownTick; ++i)
        EXPECT_EQ(tip.tick(true), Action::None) << i;
    EXPECT_EQ(tip.tick(true), Action::Hide);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(tip.tick(true), Action::None) << "stays hidden";
}

TEST(GridTipTicker, MovingOrLeavingHidesIt) {
    GridTipTicker tip;
    tip.mouseMoved({10, 10});
    for (int i = 0; i < 8; ++i)
        tip.tick(true);
    ASSERT_TRUE(tip.shown());
    // Moving to the same point does not restart the count. A one-pixel move hides the tip on the
    // next tick, and that tick counts as the first quiet one, so Show comes on the eighth tick
    // after the move.
    tip.mouseMoved({10, 10});
    EXPECT_EQ(tip.tick(true), Action::None) << "the same position is no move";
    tip.mouseMoved({11, 10});
    EXPECT_EQ(tip.tick(true), Action::Hide);
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(tip.tick(true), Action::None);
    EXPECT_EQ(tip.tick(true), Action::Show) << "shown again after 8 quiet ticks";
    // Leaving reports Hide only while the tip is shown, so a second leave gives None.
    EXPECT_EQ(tip.mouseLeft(), Action::Hide);
    EXPECT_EQ(tip.mouseLeft(), Action::None);
}

TEST(GridTipTicker, NothingOverEmptySpace) {
    GridTipTicker tip;
    // Ticks over empty space never show the tip but still count the rest, so the first tick that
    // reports a cell shows it at once.
    tip.mouseMoved({500, 500});
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(tip.tick(false), Action::None);
    EXPECT_EQ(tip.tick(true), Action::Show) << "a cell that appears under the resting mouse";
}

} // namespace
