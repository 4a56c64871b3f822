// The grid's cell tips on a window: mouse moves and leaving come from the watched widget, the
// view's 115 ms timer ticks the count, and the tip window shows the cell's label.
#pragma once

#include "editor/views/tips/GridTipTicker.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

namespace quillet {

class InfoTipWindow;

class GridTipDriver : public QObject {
    Q_OBJECT
public:
    // labelAt: the tip text of the cell at a client point of the watched widget (lines joined
    // with "<BR>"), nullopt over empty space.
    GridTipDriver(QWidget* watched, std::function<std::optional<std::string>(QPoint)> labelAt);

    // The cells under the pointer changed: the tip hides, and shows again for the new cell
    // once the pointer has rested there.
    void cellsChanged();
    // One tick of the timer (the timer calls it; tests call it directly).
    void tick();
    QTimer& timer() { return timer_; }
    InfoTipWindow* window() const { return window_; }
    const GridTipTicker& ticker() const { return ticker_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(GridTipTicker::Action action);

    QWidget* watched_;
    std::function<std::optional<std::string>(QPoint)> labelAt_;
    GridTipTicker ticker_;
    InfoTipWindow* window_;
    QTimer timer_;
};

} // namespace quillet
