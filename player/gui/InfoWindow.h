// The info text window: the current entry's info text as plain text, in the show's font and
// colour, at the show's initial size.
#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

class QLabel;

namespace orvane {

class InfoWindow : public QWidget {
public:
    InfoWindow(QWidget* parent, QSize size, const QFont& font, QColor textColor);
    void setText(const QString& text);
    QString text() const;

private:
    QLabel* label_;
};

} // namespace orvane
