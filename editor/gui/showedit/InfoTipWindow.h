// The tip window: a small child of its owner with a thin border, Arial at 11 pixels in black on
// pale yellow, the lines of a tip text and an optional small picture at its left. Where it goes
// and how large it is follow InfoTipText.
#pragma once

#include "editor/views/tips/InfoTipText.h"

#include <QImage>
#include <QWidget>

#include <string>

namespace quillet {

class InfoTipWindow : public QWidget {
    Q_OBJECT
public:
    static QColor backgroundColour() { return {255, 255, 225}; }
    static QColor textColour() { return Qt::black; }

    explicit InfoTipWindow(QWidget* owner);

    // Shows the text (a leading <IMG SRC="..."> names a picture; lines break at <BR>) for the
    // mouse point in the owner's client coordinates.
    void showTip(const std::string& text, QPoint mouse);
    void hideTip();
    const TipText& tip() const { return tip_; }
    bool hasPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TipText tip_;
    QImage picture_;
};

} // namespace quillet
