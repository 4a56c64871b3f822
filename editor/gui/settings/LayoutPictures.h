// Pictures of the player's three button layouts and of its eight designs, drawn here: a window
// with its picture area and the row of buttons where the layout puts them.
#pragma once

#include <QPixmap>

namespace quillet {

// Layout 0..2 in the given design 0..7, at the size in logical pixels.
QPixmap playerLayoutPicture(int layout, int design, QSize size, qreal devicePixelRatio);

} // namespace quillet
