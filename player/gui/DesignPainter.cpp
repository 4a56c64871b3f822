/*
 * Paints a player design's chrome with QPainter: a gradient button bar with its buttons, an
 * optional double 3D bevel around the canvas, and a status line with text. paintDesign takes
 * colours and the button shape from designStyle(designCode) and rectangles from the layout;
 * drawButton paints each face and then drawSymbol paints the glyph inside it with the symbol
 * brush. The painter's state is saved on entry and restored at the end, so pens, brushes and
 * render hints changed here do not reach the caller.
 */
#include "player/gui/DesignPainter.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>

namespace orvane {
namespace {

QRectF toRect(const LayoutRect& r) {
    return QRectF(r.x, r.y, r.width, r.height);
}

// With right set, the apex sits at the middle of the right edge and the triangle points right;
// otherwise it points left.
void drawTriangle(QPainter& p, QRectF r, bool right) {
    QPolygonF tri;
    if (right)
        tri << r.topLeft() << QPointF(r.right(), r.center().y()) << r.bottomLeft();
    else
        tri << r.topRight() << QPointF(r.left(), r.center().y()) << r.bottomRight();
    p.drawPolygon(tri);
}

void drawSymbol(QPainter& p, PlayerButton button, QRectF r, const DesignPaintState& state) {
    // The symbol keeps the middle 40% of the button: a 50-pixel button gives a 20-pixel box and a
    // bar 3.6 pixels thick.
    const QRectF s =
        r.adjusted(r.width() * 0.3, r.height() * 0.3, -r.width() * 0.3, -r.height() * 0.3);
    const qreal bar = s.width() * 0.18;
    switch (button) {
    case PlayerButton::First:
        p.drawRect(QRectF(s.left(), s.top(), bar, s.height()));
        // The triangle starts 1.5 bars from the left, leaving half a bar of gap after the bar.
        drawTriangle(p, s.adjusted(bar * 1.5, 0, 0, 0), false);
        break;
    case PlayerButton::Previous:
        drawTriangle(p, s, false);
        break;
    case PlayerButton::Next:
        drawTriangle(p, s, true);
        break;
    case PlayerButton::Last:
        drawTriangle(p, s.adjusted(0, 0, -bar * 1.5, 0), true);
        p.drawRect(QRectF(s.right() - bar, s.top(), bar, s.height()));
        break;
    case PlayerButton::Pause:
        // A paused show shows the play triangle, a running one the two pause bars.
        if (state.paused) {
            drawTriangle(p, s, true);
        } else {
            p.drawRect(QRectF(s.left() + s.width() * 0.1, s.top(), s.width() * 0.28, s.height()));
            p.drawRect(QRectF(s.right() - s.width() * 0.38, s.top(), s.width() * 0.28, s.height()));
        }
        break;
    case PlayerButton::Info: {
        p.drawEllipse(QRectF(s.center().x() - bar / 2, s.top(), bar, bar));
        p.drawRect(
            QRectF(s.center().x() - bar / 2, s.top() + bar * 1.6, bar, s.height() - bar * 1.6));
        break;
    }
    case PlayerButton::FullScreen: {
        // Outlined in the symbol colour set by drawButton with no fill; the next drawButton sets
        // pen and brush again, so this does not carry over to other buttons.
        p.setPen(QPen(p.brush().color(), std::max<qreal>(1.5, bar * 0.6)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(state.fullScreen ? s.adjusted(s.width() * 0.2, s.height() * 0.2,
                                                 -s.width() * 0.2, -s.height() * 0.2)
                                    : s);
        break;
    }
    case PlayerButton::Menu: {
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(s.left(), s.top() + i * s.height() * 0.4, s.width(), bar));
        break;
    }
    case PlayerButton::Speaker: {
        p.drawRect(QRectF(s.left(), s.top() + s.height() * 0.3, s.width() * 0.3, s.height() * 0.4));
        drawTriangle(p, s.adjusted(0, 0, -s.width() * 0.2, 0), false);
        break;
    }
    case PlayerButton::Exit: {
        QPen pen(p.brush().color(), std::max<qreal>(1.5, bar * 0.8), Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(s.topLeft(), s.bottomRight());
        p.drawLine(s.topRight(), s.bottomLeft());
        break;
    }
    }
}

void drawButton(QPainter& p, const DesignStyle& style, PlayerButton button, QRectF r, bool pressed,
                const DesignPaintState& state) {
    // Light at the top and dark below; a pressed button swaps the two so that it looks sunken.
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, toQColor(pressed ? style.panelDark : style.panelLight));
    face.setColorAt(1, toQColor(pressed ? style.panelLight : style.panelDark));
    p.setPen(QPen(toQColor(style.panelDark), 1));
    p.setBrush(face);
    switch (style.shape) {
    case ButtonShape::Round:
        // The half-pixel inset keeps the one-pixel outline inside r.
        p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    case ButtonShape::Rounded:
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), r.width() * 0.2, r.height() * 0.2);
        break;
    case ButtonShape::Square:
        // The square shape is a flat panel fill with no outline, so the gradient set above goes
        // unused.
        p.setBrush(toQColor(style.panel));
        p.setPen(Qt::NoPen);
        p.drawRect(r);
        break;
    }
    // Symbols are filled shapes with no outline.
    p.setPen(Qt::NoPen);
    p.setBrush(toQColor(style.symbol));
    drawSymbol(p, button, r, state);
}

void drawBevel(QPainter& p, QRectF r, QColor light, QColor dark, int width, bool sunken) {
    for (int i = 0; i < width; ++i) {
        // Ring i lies i + 1 pixels outside r; top and left take one colour, bottom and right the
        // other, and sunken swaps them.
        const QRectF e = r.adjusted(-i - 1, -i - 1, i + 1, i + 1);
        p.setPen(sunken ? dark : light);
        p.drawLine(e.topLeft(), e.topRight());
        p.drawLine(e.topLeft(), e.bottomLeft());
        p.setPen(sunken ? light : dark);
        p.drawLine(e.bottomLeft(), e.bottomRight());
        p.drawLine(e.topRight(), e.bottomRight());
    }
}

} // namespace

void paintDesign(QPainter& painter, int designCode, const DesignLayout& layout,
                 const DesignPaintState& state) {
    const DesignStyle& style = designStyle(designCode);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (!layout.buttonBar.empty()) {
        const QRectF bar = toRect(layout.buttonBar);
        // The gradient runs across the bar's thickness: top to bottom for a wide bar, left to
        // right for a tall one.
        QLinearGradient g(bar.topLeft(), layout.buttonBar.width > layout.buttonBar.height
                                             ? bar.bottomLeft()
                                             : bar.topRight());
        g.setColorAt(0, toQColor(style.panelLight));
        g.setColorAt(0.5, toQColor(style.panel));
        g.setColorAt(1, toQColor(style.panelDark));
        painter.fillRect(bar, style.shape == ButtonShape::Square ? QBrush(toQColor(style.panel))
                                                                 : QBrush(g));
        for (std::size_t i = 0; i < layout.buttons.size(); ++i)
            drawButton(painter, style, layout.buttons[i].first, toRect(layout.buttons[i].second),
                       static_cast<int>(i) == state.pressed, state);
    }
    if (style.border3d) {
        // Smoothing is turned off so the one-pixel bevel lines stay sharp.
        painter.setRenderHint(QPainter::Antialiasing, false);
        drawBevel(painter, toRect(layout.canvas), toQColor(style.panelLight),
                  toQColor(style.panelDark), 3, true);
        // The sunken rings lie 1 to 3 pixels outside the canvas and the raised ones 7 to 9,
        // leaving a 3-pixel gap.
        drawBevel(painter, toRect(layout.canvas).adjusted(-6, -6, 6, 6), toQColor(style.panelLight),
                  toQColor(style.panelDark), 3, false);
    }
    if (!layout.statusLine.empty()) {
        const QRectF line = toRect(layout.statusLine);
        painter.fillRect(line, toQColor(style.panelDark));
        painter.setPen(toQColor(style.symbol));
        // The text is inset 6 pixels on each side and centred vertically.
        painter.drawText(line.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         state.status);
    }
    painter.restore();
}

} // namespace orvane
