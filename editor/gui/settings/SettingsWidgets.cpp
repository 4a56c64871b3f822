/*
 * Adds the "?" help button and a colour swatch that paints its stored colour and reports it as a
 * colour name to screen readers.
 */
#include "editor/gui/settings/SettingsWidgets.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace quillet {

QPushButton* questionButton(StringId accessibleName, QWidget* parent) {
    auto* button = new QPushButton(qtext(kButtonQuestion), parent);
    button->setAccessibleName(qtext(accessibleName));
    button->setToolTip(qtext(accessibleName));
    // The width fits two question marks plus 16 pixels of padding, so the button stays narrow
    // whatever font is in use.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("??")) + 16);
    return button;
}

ColorSwatch::ColorSwatch(StringId name, QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMinimumSize(48, 22);
    setAccessibleName(qtext(name));
}

void ColorSwatch::setColor(ColorRef color) {
    color_ = color;
    setAccessibleDescription(toQColor(color).name());
    update();
}

// The colour is filled first and the frame is painted after it, so the sunken border stays visible
// on top of the colour.
void ColorSwatch::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(contentsRect(), toQColor(color_));
    painter.end();
    QFrame::paintEvent(event);
}

} // namespace quillet
