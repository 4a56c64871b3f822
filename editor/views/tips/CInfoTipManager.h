// The timing of info tips as a plain state machine: the owner feeds it mouse moves and the tip
// window's 200 ms timer ticks, with the time in milliseconds, and carries out what it answers.
// A tip shows after the mouse rested half a second over a region, hides after five seconds of
// rest or when the mouse moves, and shows again only after the mouse has left that region once.
#pragma once

#include "editor/views/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillet {

class CInfoTipManager {
public:
    static constexpr std::int64_t kShowDelayMs = 500;
    static constexpr std::int64_t kHideTimeMs = 5000;
    static constexpr std::int64_t kTimerMs = 200;

    struct Region {
        Rect rect; // in the owner's client coordinates
        std::string text;
    };

    struct Action {
        enum class Kind { None, Show, Hide };
        Kind kind = Kind::None;
        std::string text; // Show: the region's text
        Point at;         // Show: the mouse point
        friend bool operator==(const Action&, const Action&) = default;
    };

    // Creates the tip window anew: removes the regions and enables tips.
    void create();
    void addRegion(Rect rect, std::string text);
    // Removes every region and the tip window; tips stay off until the next create.
    Action reset();

    // A mouse move in client coordinates; (-1, -1) hides the tip.
    Action mouse(Point point, std::int64_t nowMs);
    // The tip window's timer.
    Action tick(std::int64_t nowMs);

    bool enabled() const { return enabled_; }
    bool shown() const { return shown_; }
    bool pending() const { return pending_; }
    bool suppressed() const { return suppressed_; }
    const std::vector<Region>& regions() const { return regions_; }

private:
    Action hide();

    std::vector<Region> regions_;
    int current_ = -1;
    Point last_;
    std::int64_t lastMoveMs_ = 0;
    bool enabled_ = false;
    bool shown_ = false;
    bool pending_ = false;
    bool suppressed_ = false;
};

} // namespace quillet
