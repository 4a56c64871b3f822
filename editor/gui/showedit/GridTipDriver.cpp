/*
 * Connects a watched widget to a GridTipTicker. The event filter feeds the ticker mouse moves and
 * leave events, and a repeating timer calls tick every GridTipTicker::kTickMs. Each action the
 * ticker returns is carried out on an InfoTipWindow child of the widget. The labelAt callback
 * decides both whether the pointer is over a cell and what the tip says.
 */
#include "editor/gui/showedit/GridTipDriver.h"

#include "editor/gui/showedit/InfoTipWindow.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace quillet {

GridTipDriver::GridTipDriver(QWidget* watched,
                             std::function<std::optional<std::string>(QPoint)> labelAt)
    : QObject(watched), watched_(watched), labelAt_(std::move(labelAt)),
      window_(new InfoTipWindow(watched)) {
    watched_->setMouseTracking(true);
    watched_->installEventFilter(this);
    timer_.setInterval(GridTipTicker::kTickMs);
    connect(&timer_, &QTimer::timeout, this, &GridTipDriver::tick);
    timer_.start();
}

void GridTipDriver::apply(GridTipTicker::Action action) {
    switch (action) {
    case GridTipTicker::Action::None:
        break;
    case GridTipTicker::Action::Hide:
        window_->hideTip();
        break;
    case GridTipTicker::Action::Show: {
        const Point at = ticker_.position();
        // The label is looked up again when showing; if the point is now over empty space, nothing
        // is shown.
        if (const auto label = labelAt_(QPoint(at.x, at.y)))
            window_->showTip(*label, QPoint(at.x, at.y));
        break;
    }
    }
}

void GridTipDriver::cellsChanged() {
    apply(ticker_.cellsChanged());
}

void GridTipDriver::tick() {
    const Point at = ticker_.position();
    const QPoint point(at.x, at.y);
    // A point outside the widget counts as off every cell without asking labelAt.
    const bool overCell = watched_->rect().contains(point) && labelAt_(point).has_value();
    apply(ticker_.tick(overCell));
}

bool GridTipDriver::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watched_) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            // A move only updates the ticker's position; no action is applied until the next tick.
            ticker_.mouseMoved({p.x(), p.y()});
        } else if (event->type() == QEvent::Leave) {
            apply(ticker_.mouseLeft());
        }
    }
    // The event is always passed on, so the widget still handles it.
    return QObject::eventFilter(watched, event);
}

} // namespace quillet
