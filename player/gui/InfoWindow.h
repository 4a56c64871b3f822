// The info text window: the current entry's info text as plain text, in the show's font and
// colour, at the show's initial size; a longer text scrolls.
#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace orvane {

class InfoWindow : public QWidget {
public:
    InfoWindow(QWidget* parent, QSize size, const QFont& font, QColor textColor);
    void setText(const QString& text);
    QString text() const;
    // Whether the text is longer than the window shows (its scroll bar has a range).
    bool scrolls() const;

private:
    QLabel* label_;
    QScrollArea* scroll_;
};

} // namespace orvane
