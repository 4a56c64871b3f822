// Decisions of the grid's mouse handling that need no window: what a double-click does, and
// where the reorder drag's insertion marker goes and how it is drawn.
#pragma once

#include "editor/views/Geometry.h"
#include "editor/views/ThumbContent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct DoubleClickDecision {
    enum class Action {
        None,            // a video clip in show mode
        ViewImage,       // browser mode: the image viewer (command 114)
        ImageProperties, // show mode, an image: the image properties dialog (command 144)
        AskOpenSubShow,  // show mode, a sub-show: ask `question`; on Yes open `showPath` (164)
    };
    Action action = Action::None;
    std::string question;
    std::string showPath;
};

// The sub-show's name in the question is its path without the last 4 characters (".ini"), and
// without the current folder when it lies in it.
DoubleClickDecision decideDoubleClick(bool showMode, ThumbKind kind, std::string_view itemPath,
                                      std::string_view currentFolder);

// Where the insertion marker of a reorder drag goes: over an item, at its left edge; past the
// items, at the right edge of the last one; none in an empty list.
std::optional<Rect> reorderMarker(std::optional<Rect> itemUnderPoint, std::optional<Rect> lastItem);

// The marker's lines in drawing order: red bars across top and bottom, second bars one pixel
// inside them shortened by 3 pixels at each end, a red stem at left + 4; then white lines at
// left + 3 and left + 5. Each line runs from (x1, y1) to (x2, y2), both ends drawn.
struct MarkerLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::uint32_t rgb = 0; // 0xRRGGBB
    friend bool operator==(const MarkerLine&, const MarkerLine&) = default;
};
inline constexpr std::uint32_t kMarkerRed = 0xFF0000;
inline constexpr std::uint32_t kMarkerWhite = 0xFFFFFF;
std::vector<MarkerLine> reorderMarkerLines(Rect marker);

// How far a reorder drag scrolls the grid when the mouse leaves the client area of the given
// height at y: up by the distance above (only when scrolled down), down by the distance below.
int reorderAutoScroll(int mouseY, int clientHeight, int scrollY);

} // namespace quillet
