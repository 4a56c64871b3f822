// Where the picture holder draws a picture of a given size into a rectangle.
#pragma once

#include "editor/views/Geometry.h"

namespace quillet {

// Stretched drawing fills the whole rectangle.
inline Rect stretchedRect(Size, Rect target) {
    return target;
}

// Fitted drawing: a picture that fits is drawn at its own size, centred; a larger one is scaled
// down to fit, keeping its proportions, and centred along the other axis. An empty picture or
// rectangle gives an empty rectangle at the target's corner.
Rect fittedRect(Size picture, Rect target);

} // namespace quillet
