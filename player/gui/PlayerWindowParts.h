// What the units of the player's window share (PlayerWindow.cpp: making, layout, timer,
// commands and painting; PlayerWindowPictures.cpp: pictures, passwords and transitions;
// PlayerWindowInput.cpp: keys, mouse and the context menu).
#pragma once

#include "editor/model/ShowSettings.h"
#include "player/gui/DesignPainter.h"

#include <QColor>

namespace orvane {

// The canvas behind the pictures: its own colour when the show sets one, else the background.
inline QColor canvasColour(const quillet::ShowSettings& s) {
    return toQColor(s.useCanvasColor ? s.canvasColor : s.bgColor);
}

} // namespace orvane
