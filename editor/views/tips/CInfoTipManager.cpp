/*
 * mouse records the position and time and picks the region under the pointer. tick turns a pending
 * region into Show after more than 500 ms of rest, then into Hide after more than 5000 ms.
 * suppressed_ freezes the chosen region until the mouse leaves it, so a hidden tip does not come
 * back in place.
 */
#include "editor/views/tips/CInfoTipManager.h"

#include <cstdlib>

namespace quillet {

void CInfoTipManager::create() {
    regions_.clear();
    current_ = -1;
    shown_ = pending_ = suppressed_ = false;
    enabled_ = true;
}

void CInfoTipManager::addRegion(Rect rect, std::string text) {
    regions_.push_back({rect, std::move(text)});
}

// Returns Hide only when a tip was showing, and leaves tips disabled.
CInfoTipManager::Action CInfoTipManager::reset() {
    regions_.clear();
    current_ = -1;
    const bool wasShown = shown_;
    shown_ = pending_ = false;
    enabled_ = false;
    return wasShown ? Action{Action::Kind::Hide, {}, {}} : Action{};
}

CInfoTipManager::Action CInfoTipManager::hide() {
    shown_ = false;
    return {Action::Kind::Hide, {}, {}};
}

CInfoTipManager::Action CInfoTipManager::mouse(Point point, std::int64_t nowMs) {
    if (!enabled_) return {};
    Action action;
    if (regions_.empty()) {
        // With no regions the manager stays suppressed and hides any tip.
        suppressed_ = true;
        return shown_ ? hide() : action;
    }
    // A move of more than 1 px on either axis counts; 1-px jitter keeps the tip.
    if (shown_ && (std::abs(point.x - last_.x) > 1 || std::abs(point.y - last_.y) > 1)) {
        action = hide();
        suppressed_ = true;
        pending_ = false;
    }
    last_ = point;
    lastMoveMs_ = nowMs;
    pending_ = false;
    // While suppressed, current_ keeps the old region so the code below can tell when the mouse
    // has left it.
    if (!suppressed_) {
        current_ = -1;
        for (std::size_t i = 0; i < regions_.size(); ++i) {
            if (regions_[i].rect.contains(point)) {
                current_ = static_cast<int>(i);
                break;
            }
        }
    }
    if (current_ < 0) return action;
    // Leaving the region only lifts the suppression; pending waits for the next move inside a
    // region.
    if (!regions_[static_cast<std::size_t>(current_)].rect.contains(point))
        suppressed_ = false;
    else if (!suppressed_)
        pending_ = true;
    return action;
}

CInfoTipManager::Action CInfoTipManager::tick(std::int64_t nowMs) {
    if (!enabled_ || !pending_ || current_ < 0) return {};
    const std::int64_t rested = nowMs - lastMoveMs_;
    // Strictly greater: a move at 1000 and a tick at 1500 shows nothing, while a tick at 1600
    // shows.
    if (rested <= kShowDelayMs) return {};
    if (!shown_) {
        shown_ = true;
        return {Action::Kind::Show, regions_[static_cast<std::size_t>(current_)].text, last_};
    }
    // Still pending after showing, so a tick at 6200 after that move (5200 ms of rest) hides the
    // tip.
    if (rested > kHideTimeMs) {
        // Hidden after the rest time; it must not come back until the mouse left the region.
        suppressed_ = true;
        pending_ = false;
        return hide();
    }
    return {};
}

} // namespace quillet
