/*
 * Draws a tip inside its owner widget. showTip parses the text and loads the named picture, if
 * any. It then sizes the window from the line widths and font height through tipSize, places it
 * from the mouse point and the owner's size through tipRect, and shows it. paintEvent fills the
 * background, draws the picture at the top left and the lines downward from tipTextOrigin, then a
 * one-pixel black border.
 */
#include "editor/gui/showedit/InfoTipWindow.h"

#include "editor/gui/common/QtText.h"
#include "editor/views/pictures/CPictureHolder.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <optional>
#include <vector>

namespace quillet {

InfoTipWindow::InfoTipWindow(QWidget* owner) : QWidget(owner) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    setFont(font);
    setAttribute(Qt::WA_TransparentForMouseEvents); // the owner keeps getting the mouse
    setObjectName(QStringLiteral("InfoTip"));
    // A starting geometry only; showTip sets the real one before each show.
    setGeometry(0, 0, 200, 20);
    hide();
}

void InfoTipWindow::showTip(const std::string& text, QPoint mouse) {
    tip_ = parseTipText(text);
    picture_ = QImage();
    std::optional<Size> pictureSize;
    if (!tip_.picturePath.empty()) {
        CPictureHolder holder;
        if (loadTipPicture(holder, tip_.picturePath)) {
            const platform::RgbaImage& rgba = holder.picture();
            // copy() detaches from the holder's pixels, which go away with the holder at the end
            // of this block.
            picture_ = QImage(rgba.data(), rgba.width(), rgba.height(), rgba.width() * 4,
                              QImage::Format_RGBA8888)
                           .copy();
            pictureSize = Size{picture_.width(), picture_.height()};
        }
    }
    const QFontMetrics metrics(font());
    std::vector<int> widths;
    for (const std::string& line : tip_.lines)
        widths.push_back(metrics.horizontalAdvance(qs(line)));
    const Size size = tipSize(widths, metrics.height(), pictureSize);
    // Without a parent, the tip's own size stands as the client area for placement.
    const QSize client = parentWidget() ? parentWidget()->size() : QSize(size.width, size.height);
    const Rect at = tipRect({mouse.x(), mouse.y()}, size, {client.width(), client.height()});
    setGeometry(at.left, at.top, at.width(), at.height());
    setAccessibleName(qs(text));
    raise();
    show();
    update();
}

void InfoTipWindow::hideTip() {
    hide();
}

void InfoTipWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColour());
    if (!picture_.isNull()) painter.drawImage(QPoint(0, 0), picture_);
    const std::optional<Size> pictureSize =
        picture_.isNull() ? std::nullopt
                          : std::optional<Size>(Size{picture_.width(), picture_.height()});
    const Point origin = tipTextOrigin(pictureSize);
    const QFontMetrics metrics(font());
    painter.setPen(textColour());
    int y = origin.y;
    for (const std::string& line : tip_.lines) {
        // drawText takes a baseline, so each line's top gets the ascent added; lines are one font
        // height apart, the same height tipSize was given.
        painter.drawText(QPoint(origin.x, y + metrics.ascent()), qs(line));
        y += metrics.height();
    }
    painter.setPen(Qt::black);
    // Shrunk by one pixel so that the right and bottom edges of the outline fall inside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace quillet
