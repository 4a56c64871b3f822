// Small pieces the settings windows share: colours, the "?" button and the colour swatch; texts
// and labelled fields come from the kit every dialog uses (editor/gui/common).
#pragma once

#include "editor/gui/common/FormRows.h"
#include "editor/gui/common/QtText.h"
#include "editor/model/ShowSettings.h"
#include "editor/res/Strings.h"

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillet {

inline QColor toQColor(ColorRef c) {
    return QColor(redOf(c), greenOf(c), blueOf(c));
}
inline ColorRef toColorRef(const QColor& c) {
    return makeColor(c.red(), c.green(), c.blue());
}

// The "?" button of a dialog, named for screen readers.
QPushButton* questionButton(StringId accessibleName, QWidget* parent);

// A plain area painted in one colour; it holds the colour that its page stores.
class ColorSwatch : public QFrame {
    Q_OBJECT
public:
    ColorSwatch(StringId name, QWidget* parent = nullptr);
    ColorRef color() const { return color_; }
    void setColor(ColorRef color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRef color_ = 0;
};

} // namespace quillet
