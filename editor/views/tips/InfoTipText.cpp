/*
 * Builds info tips. parseTipText splits an optional leading <IMG SRC="..."> and <BR>-separated
 * lines. loadTipPicture loads that picture into a holder. tipSize, tipRect and tipTextOrigin lay
 * out the tip in pixels with fixed margins.
 */
#include "editor/views/tips/InfoTipText.h"

#include "editor/views/pictures/CPictureHolder.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <fstream>

namespace quillet {

TipText parseTipText(std::string_view text) {
    TipText tip;
    std::string_view rest = text;
    // `<img src="a.bmp">One<br>Two` gives the path "a.bmp" and the lines "One" and "Two". Without
    // a '>' the whole text is consumed, and the path is taken only when two quotes come before
    // '>'.
    if (platform::startsWithNoCase(text, "<IMG SRC=")) {
        const std::size_t close = rest.find('>');
        const std::string_view reference = rest.substr(0, close);
        const std::size_t open = reference.find('"');
        if (open != std::string_view::npos) {
            const std::size_t end = reference.find('"', open + 1);
            if (end != std::string_view::npos)
                tip.picturePath = std::string(reference.substr(open + 1, end - open - 1));
        }
        rest.remove_prefix(close == std::string_view::npos ? rest.size() : close + 1);
    }
    for (;;) {
        std::size_t at = std::string_view::npos;
        for (std::size_t i = 0; i + 4 <= rest.size(); ++i) {
            if (platform::equalsNoCase(rest.substr(i, 4), "<BR>")) {
                at = i;
                break;
            }
        }
        if (at == std::string_view::npos) break;
        tip.lines.emplace_back(rest.substr(0, at));
        rest.remove_prefix(at + 4);
    }
    // A trailing empty piece is dropped, so "A<BR>" gives one line; empty pieces between two <BR>
    // are kept.
    if (!rest.empty()) tip.lines.emplace_back(rest);
    return tip;
}

bool loadTipPicture(CPictureHolder& holder, const std::string& path) {
    // The open test keeps unreadable paths away from the holder's loaders.
    if (path.empty() || !std::ifstream(path, std::ios::binary).is_open()) return false;
    if (!holder.load(path)) return false;
    // A picture larger than kMaxTipPicture on either side is rejected even though it loaded.
    return holder.width() <= kMaxTipPicture.width && holder.height() <= kMaxTipPicture.height;
}

Size tipSize(const std::vector<int>& lineWidths, int lineHeight, std::optional<Size> picture) {
    const int widest =
        lineWidths.empty() ? 0 : *std::max_element(lineWidths.begin(), lineWidths.end());
    // Widths {80, 120} at 16 px per line give 126 x 36. A 32x32 picture then makes it 163 wide and
    // max(36, 34) = 36 high.
    Size size{widest + 6, static_cast<int>(lineWidths.size()) * lineHeight + 4};
    if (picture) {
        size.width += picture->width + 5;
        size.height = std::max(size.height, picture->height + 2);
    }
    return size;
}

Rect tipRect(Point mouse, Size tip, Size client) {
    int left = mouse.x;
    int top = mouse.y + 22;
    // Client width 300, tip 120 and mouse x 250 give left 180; a tip wider than the client starts
    // at 0.
    if (left + tip.width > client.width) left = std::max(0, client.width - tip.width);
    // Without room 22 px below the mouse, the tip is placed above it, ending 4 px below the mouse
    // point.
    if (top + tip.height > client.height)
        return {left, mouse.y - tip.height, left + tip.width, mouse.y + 4};
    return {left, top, left + tip.width, top + tip.height};
}

Point tipTextOrigin(std::optional<Size> picture) {
    // The text starts 7 px right of the picture's width, or 2 px from the left without a picture.
    return {picture ? picture->width + 7 : 2, 1};
}

} // namespace quillet
