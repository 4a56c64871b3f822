/*
 * Shows plain text in a separate tool window: a selectable, word-wrapped label inside a frameless
 * scroll area that has no horizontal scroll bar, so long text wraps to the window's width and
 * scrolls only vertically. setText and text go straight to the label, and scrolls tells whether
 * the vertical bar has any range.
 */
#include "player/gui/InfoWindow.h"

#include "player/res/Strings.h"

#include <QLabel>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orvane {

InfoWindow::InfoWindow(QWidget* parent, QSize size, const QFont& font, QColor textColor)
    : QWidget(parent, Qt::Tool), label_(new QLabel), scroll_(new QScrollArea(this)) {
    setWindowTitle(QString::fromUtf8(orvane::text(kInfoWindowTitle)));
    label_->setTextFormat(Qt::PlainText); // a show's text is never markup
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setFont(font);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, textColor);
    label_->setPalette(palette);
    label_->setAccessibleName(QString::fromUtf8(orvane::text(kInfoTextName)));
    // A text longer than the window scrolls instead of being cut off.
    scroll_->setWidget(label_);
    // Lets the label take the viewport's width, so word wrap breaks lines at the visible width
    // rather than at the label's own preferred width.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    resize(size);
}

void InfoWindow::setText(const QString& text) {
    label_->setText(text);
}
QString InfoWindow::text() const {
    return label_->text();
}

bool InfoWindow::scrolls() const {
    return scroll_->verticalScrollBar()->maximum() > 0;
}

} // namespace orvane
