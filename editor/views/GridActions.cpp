/*
 * Holds the grid's pure decisions for mouse actions: what a double-click does in folder or show
 * mode, where the reorder drag's drop marker sits, and how it is drawn. It also computes how far
 * the grid scrolls when the drag leaves the window. The functions take plain values and return
 * decisions or rectangles, leaving drawing and scrolling to the caller.
 */
#include "editor/views/GridActions.h"

#include "editor/res/Strings.h"
#include "platform/text/Paths.h"

namespace quillet {

DoubleClickDecision decideDoubleClick(bool showMode, ThumbKind kind, std::string_view itemPath,
                                      std::string_view currentFolder) {
    using Action = DoubleClickDecision::Action;
    // In folder mode every kind opens the viewer.
    if (!showMode) return {Action::ViewImage, {}, {}};
    switch (kind) {
    case ThumbKind::Image:
        return {Action::ImageProperties, {}, {}};
    case ThumbKind::VideoClip:
        // A clip gets the default-constructed decision.
        return {};
    case ThumbKind::SubShow:
        break;
    }
    // Drops the last four characters of the path, or everything for shorter paths. Example:
    // "/shows/trip.abc" becomes "/shows/trip".
    std::string_view name = itemPath.substr(0, itemPath.size() >= 4 ? itemPath.size() - 4 : 0);
    while (!currentFolder.empty() && platform::isPathSeparator(currentFolder.back()))
        currentFolder.remove_suffix(1);
    if (!currentFolder.empty() && platform::liesBelowFolder(itemPath, currentFolder) &&
        name.size() > currentFolder.size())
        name.remove_prefix(currentFolder.size() + 1);
    return {Action::AskOpenSubShow, textWith(kOpenSubShowQuestion, name), std::string(itemPath)};
}

std::optional<Rect> reorderMarker(std::optional<Rect> itemUnderPoint,
                                  std::optional<Rect> lastItem) {
    if (itemUnderPoint) {
        const Rect& item = *itemUnderPoint;
        // A 9-pixel-wide marker spanning item.left-5 to item.left+4, starting one row above the
        // item.
        return Rect{item.left - 5, item.top - 1, item.left + 4, item.bottom};
    }
    if (lastItem) {
        const Rect& last = *lastItem;
        // With no item under the point, the marker sits on the last item's right edge, matching
        // reorder's drop past the end.
        return Rect{last.right - 4, last.top - 1, last.right + 5, last.bottom};
    }
    return std::nullopt;
}

std::vector<MarkerLine> reorderMarkerLines(Rect m) {
    const int bottom = m.bottom - 1; // the last row inside the rectangle
    const int right = m.right - 1;
    // Red rows along the top and bottom, with shorter red rows just inside them. A red centre
    // column at m.left+4 runs between white columns at m.left+3 and m.left+5.
    return {
        {m.left, m.top, right, m.top, kMarkerRed},
        {m.left, bottom, right, bottom, kMarkerRed},
        {m.left + 3, m.top + 1, right - 3, m.top + 1, kMarkerRed},
        {m.left + 3, bottom - 1, right - 3, bottom - 1, kMarkerRed},
        {m.left + 4, m.top, m.left + 4, bottom, kMarkerRed},
        {m.left + 3, m.top + 2, m.left + 3, bottom - 1, kMarkerWhite},
        {m.left + 5, m.top + 2, m.left + 5, bottom - 1, kMarkerWhite},
    };
}

int reorderAutoScroll(int mouseY, int clientHeight, int scrollY) {
    // Above the window the negative distance scrolls up, but only when not already at the top.
    if (mouseY < 0) return scrollY > 0 ? mouseY : 0;
    // Example: with clientHeight 400 and mouseY 410, the grid scrolls down 11 pixels.
    if (mouseY >= clientHeight) return mouseY - clientHeight + 1;
    return 0;
}

} // namespace quillet
