// "Determining position coordinates": the background at 640 x 480 with the forbidden bands
// hatched; a left click on a corner zone chooses a point in skin coordinates.
#pragma once

#include "skinc/gui/DialogParts.h"

#include <QDialog>
#include <QImage>
#include <QWidget>

namespace tessel::gui {

// The picture the user clicks on. Its client coordinates are the picker's (picture at 10, 10).
class PickerCanvas : public QWidget {
    Q_OBJECT
public:
    PickerCanvas(const std::string& backgroundFile, QWidget* parent);
    QSize sizeHint() const override;

signals:
    void hovered(const std::optional<tessel::SkinPoint>& point);
    void clicked(const std::optional<tessel::SkinPoint>& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage picture_;
};

class PositionPickerDialog : public QDialog {
    Q_OBJECT
public:
    PositionPickerDialog(const DialogContext& context, QWidget* parent);
    std::optional<SkinPoint> chosenPoint() const { return chosen_; }

private:
    void choose(const std::optional<SkinPoint>& point);

    QLabel* position_;
    QLineEdit* x_;
    QLineEdit* y_;
    std::optional<SkinPoint> chosen_;
};

} // namespace tessel::gui
