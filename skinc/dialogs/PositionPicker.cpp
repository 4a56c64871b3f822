/*
 * Turns a click on the background picture into skin coordinates. The function first moves the
 * point into picture space, then rejects points outside the picture or in a band, and measures
 * each kept axis from its nearer edge. The two text functions format the result for the dialog.
 */
#include "skinc/dialogs/PositionPicker.h"

#include "skinc/res/Strings.h"

namespace tessel {

using namespace picker;

std::optional<SkinPoint> pickPosition(int clientX, int clientY) {
    const int x = clientX - kPictureLeft;
    const int y = clientY - kPictureTop;
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return std::nullopt;
    const bool left = x < kLeftZoneEnd;
    const bool right = x >= kRightZoneStart;
    const bool top = y < kTopZoneEnd;
    const bool bottom = y >= kBottomZoneStart;
    if (!(left || right) || !(top || bottom)) return std::nullopt;
    // Example: client (600, 400) gives picture (590, 390), which lies in the right and bottom
    // zones, so the result is (590 - 640, 390 - 480) = (-50, -90).
    return SkinPoint{left ? x : x - kWidth, top ? y : y - kHeight};
}

std::string positionText(const std::optional<SkinPoint>& point) {
    if (!point) return std::string(text(kPositionNotAllowed));
    return "x = " + std::to_string(point->x) + "   y = " + std::to_string(point->y);
}

std::string pickedFieldText(const std::optional<SkinPoint>& point, bool xField) {
    if (!point) return "----";
    return std::to_string(xField ? point->x : point->y);
}

} // namespace tessel
