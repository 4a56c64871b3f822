/*
 * Counts timer ticks since the last position change and answers Show or Hide. The tip is visible
 * only for counts 8 to 100. hide answers Hide just once per shown tip.
 */
#include "editor/views/tips/GridTipTicker.h"

namespace quillet {

void GridTipTicker::mouseMoved(Point position) {
    if (position == position_) return;
    position_ = position;
    ticks_ = 0;
}

GridTipTicker::Action GridTipTicker::hide() {
    if (!shown_) return Action::None;
    shown_ = false;
    return Action::Hide;
}

GridTipTicker::Action GridTipTicker::mouseLeft() {
    position_ = {-1, -1};
    ticks_ = 0;
    return hide();
}

GridTipTicker::Action GridTipTicker::cellsChanged() {
    ticks_ = 0;
    return hide();
}

GridTipTicker::Action GridTipTicker::tick(bool overCell) {
    // The count stops at 101, so a resting mouse cannot overflow it. Every later tick calls hide,
    // which answers None once the tip is gone.
    if (ticks_ <= kLastShownTick) ++ticks_;
    if (ticks_ < kFirstShownTick || ticks_ > kLastShownTick) return hide();
    // With a steady position, the 8th tick over a cell shows the tip.
    if (shown_ || !overCell) return Action::None;
    shown_ = true;
    return Action::Show;
}

} // namespace quillet
