// Small pieces the settings windows share: texts from the string table, labelled fields (the
// label is the field's buddy and gives it its accessible name), and the colour swatch.
#pragma once

#include "editor/model/ShowSettings.h"
#include "editor/res/Strings.h"

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillet {

inline QString qtext(StringId id) {
    const std::string_view t = text(id);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}
inline QString qstr(std::string_view t) {
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}
inline std::string stdstr(const QString& t) {
    return t.toUtf8().toStdString();
}

inline QColor toQColor(ColorRef c) {
    return QColor(redOf(c), greenOf(c), blueOf(c));
}
inline ColorRef toColorRef(const QColor& c) {
    return makeColor(c.red(), c.green(), c.blue());
}

// A label that names the field: buddy for the mnemonic and the accessible name without the
// colon a label ends with.
QLabel* labelFor(StringId id, QWidget* field, QWidget* parent);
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
