#include "player/gui/InfoWindow.h"

#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace orvane {

InfoWindow::InfoWindow(QWidget* parent, QSize size, const QFont& font, QColor textColor)
    : QWidget(parent, Qt::Tool), label_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Info"));
    label_->setTextFormat(Qt::PlainText); // a show's text is never markup
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setFont(font);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, textColor);
    label_->setPalette(palette);
    label_->setAccessibleName(QStringLiteral("Info text"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    resize(size);
}

void InfoWindow::setText(const QString& text) {
    label_->setText(text);
}
QString InfoWindow::text() const {
    return label_->text();
}

} // namespace orvane
