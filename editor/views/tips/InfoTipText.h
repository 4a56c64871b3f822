// The text side of an info tip: an optional small picture named at its start, the lines, the
// tip's size and where it goes in the owner window.
#pragma once

#include "editor/views/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class CPictureHolder;

struct TipText {
    std::string picturePath;        // from a leading <IMG SRC="...">; empty when none
    std::vector<std::string> lines; // split at every <BR>
};

// A text that starts (without regard to case) with "<IMG SRC=" names a picture: the part up to
// the first ">" is the reference and the path is between its first pair of double quotes. The
// rest is split into lines at every "<BR>" (any case); the last piece is a line when not empty.
TipText parseTipText(std::string_view text);

// Tip pictures are small: at most 44 pixels wide and 66 high.
inline constexpr Size kMaxTipPicture{44, 66};

// Loads the tip's picture into the holder; true when the file is readable, loads and is small
// enough to be used.
bool loadTipPicture(CPictureHolder& holder, const std::string& path);

// The tip's size: the widest line + 6 by the line count x line height + 4; a picture widens it
// by its width + 5 and makes it at least its height + 2 high.
Size tipSize(const std::vector<int>& lineWidths, int lineHeight, std::optional<Size> picture);

// The tip window's rectangle for the mouse point in an owner of the client size: at (x, y + 22);
// moved left so that it ends at the right edge (not beyond x = 0); when it would pass the
// bottom, above the point, from y - height to y + 4.
Rect tipRect(Point mouse, Size tip, Size client);

// Where the first line of text starts inside the tip: 7 pixels right of the picture, else 2
// from the left; at y = 1, each further line one line height lower.
Point tipTextOrigin(std::optional<Size> picture);

} // namespace quillet
