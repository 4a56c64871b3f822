/*
 * Draws small previews of the player window. Each of the eight designs is a frame colour, a button
 * colour, a button shape and a light or dark border. playerLayoutPicture clamps the layout and
 * design numbers and paints the window frame. It then places a strip for the buttons below, to the
 * left of or above a picture area. It fills that area with two coloured bands and draws five
 * buttons in the strip.
 */
#include "editor/gui/settings/LayoutPictures.h"

#include <QPainter>
#include <algorithm>
#include <array>

namespace quillet {
namespace {

struct DesignLook {
    QColor frame;
    QColor buttons;
    bool roundButtons;
    bool border3d;
};

// The eight designs as their labels describe them.
const std::array<DesignLook, 8> kLooks{{
    {QColor(90, 90, 110), QColor(220, 220, 235), true, false},    // round buttons
    {QColor(40, 60, 100), QColor(170, 190, 230), false, false},   // media player style
    {QColor(235, 235, 225), QColor(120, 120, 110), false, false}, // bright background
    {QColor(55, 55, 60), QColor(150, 150, 155), false, true},     // anthracite, 3D border
    {QColor(170, 175, 180), QColor(230, 232, 235), false, true},  // metallic, 3D border
    {QColor(70, 100, 140), QColor(180, 200, 225), false, true},   // steel blue, 3D border
    {QColor(120, 120, 120), QColor(200, 200, 200), false, false}, // simple, no border
    {QColor(150, 150, 150), QColor(235, 235, 235), false, false}, // spartan
}};

// The strip is split into five equal cells along its length. Each button is a square whose side is
// 0.7 of the cell's shorter side, centred in its cell. For example, a 60x14 horizontal strip gives
// cells of 12x14 and buttons of side 8.4.
void drawButtons(QPainter& p, const DesignLook& look, QRectF row, bool vertical) {
    const int count = 5;
    for (int i = 0; i < count; ++i) {
        QRectF cell = vertical ? QRectF(row.left(), row.top() + i * row.height() / count,
                                        row.width(), row.height() / count)
                               : QRectF(row.left() + i * row.width() / count, row.top(),
                                        row.width() / count, row.height());
        const qreal side = std::min(cell.width(), cell.height()) * 0.7;
        QRectF button(0, 0, side, side);
        button.moveCenter(cell.center());
        p.setBrush(look.buttons);
        if (look.roundButtons)
            p.drawEllipse(button);
        else
            p.drawRoundedRect(button, 2, 2);
    }
}

} // namespace

QPixmap playerLayoutPicture(int layout, int design, QSize size, qreal devicePixelRatio) {
    // The pixmap is sized in device pixels, and the ratio lets the painting below use logical
    // coordinates. For example, 96x72 at ratio 2 becomes a 192x144 pixmap.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // Design numbers out of range clamp to the nearest design: -1 gives 0 and 9 gives 7.
    const DesignLook& look = kLooks[static_cast<std::size_t>(std::clamp(design, 0, 7))];
    // The fill is cleared first so that the 1-pixel margin around the window stays transparent.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF window(1, 1, size.width() - 2, size.height() - 2);
    // A 3D border gets a lighter outline than the frame, and any other design gets a darker one.
    p.setPen(look.border3d ? look.frame.lighter(160) : look.frame.darker(130));
    p.setBrush(look.frame);
    p.drawRect(window);
    // The strip is 20% of the window height for every layout, even when it runs down the left
    // side. A 72-high picture gives a 70-high window and a 14-pixel strip.
    const qreal bar = window.height() * 0.2;
    QRectF picture = window.adjusted(4, 4, -4, -4);
    QRectF buttons;
    // Layouts out of range clamp as well, so 5 draws layout 2 with the buttons above.
    switch (std::clamp(layout, 0, 2)) {
    case 0: // buttons below the picture
        buttons = QRectF(picture.left(), picture.bottom() - bar, picture.width(), bar);
        // The picture area is cut back to leave a 3-pixel gap next to the strip.
        picture.setBottom(buttons.top() - 3);
        break;
    case 1: // buttons on the left
        buttons = QRectF(picture.left(), picture.top(), bar, picture.height());
        picture.setLeft(buttons.right() + 3);
        break;
    default: // buttons above the picture
        buttons = QRectF(picture.left(), picture.top(), picture.width(), bar);
        picture.setTop(buttons.bottom() + 3);
        break;
    }
    // With no pen, the picture area and its bands are drawn without outlines.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(picture);
    // A small landscape in the picture area.
    p.setBrush(QColor(110, 160, 210));
    // The two bands each take half of the picture area, inset by 3 pixels.
    p.drawRect(picture.adjusted(3, 3, -3, -picture.height() / 2));
    p.setBrush(QColor(90, 150, 80));
    p.drawRect(picture.adjusted(3, picture.height() / 2, -3, -3));
    // Each button gets an outline in a darker shade of the frame colour.
    p.setPen(look.frame.darker(150));
    drawButtons(p, look, buttons, layout == 1);
    return pixmap;
}

} // namespace quillet
