// The position picker: a click on the 640 x 480 background (drawn at client position 10, 10)
// becomes skin coordinates. The four corner zones count from their own edges, so a point near
// the right or bottom edge gives a negative value; the bands between them are not allowed.
#pragma once

#include <optional>
#include <string>

namespace tessel {

struct SkinPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const SkinPoint&, const SkinPoint&) = default;
};

namespace picker {
inline constexpr int kPictureLeft = 10; // client position of the picture
inline constexpr int kPictureTop = 10;
inline constexpr int kWidth = 640; // the player window's base size
inline constexpr int kHeight = 480;
// The forbidden bands, in picture coordinates: x from kLeftZoneEnd to kRightZoneStart - 1
// over the full height, y from kTopZoneEnd to kBottomZoneStart - 1 over the full width.
inline constexpr int kLeftZoneEnd = 300;
inline constexpr int kRightZoneStart = 340;
inline constexpr int kTopZoneEnd = 160;
inline constexpr int kBottomZoneStart = 320;
// The red lines that bound the bands, in client coordinates.
inline constexpr int kBandLineLeft = kPictureLeft + kLeftZoneEnd;      // 310
inline constexpr int kBandLineRight = kPictureLeft + kRightZoneStart;  // 350
inline constexpr int kBandLineTop = kPictureTop + kTopZoneEnd;         // 170
inline constexpr int kBandLineBottom = kPictureTop + kBottomZoneStart; // 330
} // namespace picker

// The skin coordinates of a client point; nullopt outside the picture or in a band.
std::optional<SkinPoint> pickPosition(int clientX, int clientY);

// "x = 10   y = -20", or "not allowed".
std::string positionText(const std::optional<SkinPoint>& point);
// The read-only fields' texts after a click: the numbers, or "----" for a refused point.
std::string pickedFieldText(const std::optional<SkinPoint>& point, bool xField);

} // namespace tessel
