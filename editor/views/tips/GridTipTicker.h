// The timing of the grid's cell tips, counted in ticks of the view's 115 ms timer: a tip shows
// once the mouse has rested for 8 ticks over a cell and hides on movement, when the mouse
// leaves the view, or after 100 ticks.
#pragma once

#include "editor/views/Geometry.h"

namespace quillet {

class GridTipTicker {
public:
    static constexpr int kTickMs = 115;
    static constexpr int kFirstShownTick = 8;
    static constexpr int kLastShownTick = 100;

    enum class Action { None, Show, Hide };

    // A mouse move; a new position starts the count again.
    void mouseMoved(Point position);
    // The mouse left the view: the tip hides.
    Action mouseLeft();
    // The cells changed under the pointer (the list was refilled, items came or went): a tip
    // shown would name a cell that is no longer there, so it hides and the count starts again.
    Action cellsChanged();
    // One timer tick. overCell: the remembered position lies in the client area over a cell.
    // Show: show the tip for the cell at position().
    Action tick(bool overCell);

    Point position() const { return position_; }
    int ticks() const { return ticks_; }
    bool shown() const { return shown_; }

private:
    Action hide();

    Point position_{-1, -1};
    int ticks_ = 0;
    bool shown_ = false;
};

} // namespace quillet
