// Draws a built-in design: the frame around the canvas, the button bar with its buttons and the
// status line, in the design's colours over the window's background colour.
#pragma once

#include "player/DesignLayout.h"

#include <QColor>
#include <QPainter>
#include <QString>

namespace orvane {

inline QColor toQColor(quillet::ColorRef c) {
    return QColor(quillet::redOf(c), quillet::greenOf(c), quillet::blueOf(c));
}

struct DesignPaintState {
    bool paused = false;
    bool fullScreen = false;
    int pressed = -1; // index of the pressed button, -1 none
    QString status;
};

void paintDesign(QPainter& painter, int designCode, const DesignLayout& layout,
                 const DesignPaintState& state);

} // namespace orvane
