// The player window's input: keys, the mouse wheel, clicks on the buttons and the volume bar,
// the context menu, and closing.
#include "player/gui/PlayerWindow.h"

#include "player/res/Strings.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QToolTip>
#include <QWheelEvent>

namespace orvane {

// Handled keys break out to the accept() at the end; keys the window does not use go to QWidget's
// handler, which ignores them, and return early so they are not accepted here.
void PlayerWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Space:
    case Qt::Key_PageDown:
        next();
        break;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        previous();
        break;
    case Qt::Key_Home:
        first();
        break;
    case Qt::Key_End:
        last();
        break;
    case Qt::Key_P:
        togglePause();
        break;
    case Qt::Key_I:
        toggleInfo();
        break;
    case Qt::Key_F11:
        toggleFullScreen();
        break;
    case Qt::Key_Escape:
        leave("escape");
        break;
    case Qt::Key_M:
        toggleMute();
        break;
    case Qt::Key_O:
        toggleOwnSize();
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        changeVolume(10);
        break;
    case Qt::Key_Minus:
        changeVolume(-10);
        break;
    case Qt::Key_Print:
    case Qt::Key_SysReq:
        // Print Screen is swallowed only while printLocked_ holds; otherwise it passes on like any
        // key the window does not use.
        if (!printLocked_) {
            QWidget::keyPressEvent(event);
            return;
        }
        break; // swallowed while a protected picture is shown
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PlayerWindow::wheelEvent(QWheelEvent* event) {
    // A negative vertical delta steps forward and a positive one steps back; a purely horizontal
    // scroll (y == 0) moves nothing but is still accepted.
    if (event->angleDelta().y() < 0)
        next();
    else if (event->angleDelta().y() > 0)
        previous();
    event->accept();
}

// Returns the index into layout_.buttons of the first button whose area holds p, or -1; where
// areas overlap, the earlier button wins.
int PlayerWindow::buttonAt(QPoint p) const {
    for (std::size_t i = 0; i < layout_.buttons.size(); ++i)
        if (layout_.buttons[i].second.contains(p.x(), p.y())) return static_cast<int>(i);
    return -1;
}

void PlayerWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    // The checks run in order: volume bar, then buttons, then canvas. A press on the bar starts a
    // drag that mouseMoveEvent follows until the release.
    if (volumeFromSlider(p)) {
        draggingVolume_ = true;
        return;
    }
    pressedButton_ = buttonAt(p);
    // A press only marks the button so it is painted pressed; its action fires on release.
    if (pressedButton_ >= 0) {
        update();
        return;
    }
    // A left click on the canvas, away from the bar and buttons, toggles the info text.
    if (layout_.canvas.contains(p.x(), p.y())) toggleInfo();
}

void PlayerWindow::mouseMoveEvent(QMouseEvent* event) {
    if (draggingVolume_) {
        volumeFromSlider(event->position().toPoint());
        return;
    }
    const int hovered = buttonAt(event->position().toPoint());
    // A repaint is asked only when the hovered button changes, and only when a skin is in use.
    if (hovered == hoveredButton_) return;
    hoveredButton_ = hovered;
    if (options_.skin) update();
}

void PlayerWindow::mouseReleaseEvent(QMouseEvent* event) {
    draggingVolume_ = false;
    // The release ends any volume drag. A button acts only if the pointer is still inside the area
    // of the button that was pressed, so sliding off it cancels the press; in the design preview a
    // press shows but does nothing.
    if (pressedButton_ < 0) return;
    const int pressed = pressedButton_;
    pressedButton_ = -1;
    update();
    const QPoint p = event->position().toPoint();
    const auto& [button, area] = layout_.buttons[static_cast<std::size_t>(pressed)];
    if (!area.contains(p.x(), p.y()) || options_.designPreview) return;
    switch (button) {
    case PlayerButton::First:
        first();
        break;
    case PlayerButton::Previous:
        previous();
        break;
    case PlayerButton::Pause:
        togglePause();
        break;
    case PlayerButton::Next:
        next();
        break;
    case PlayerButton::Last:
        last();
        break;
    case PlayerButton::Info:
        toggleInfo();
        break;
    case PlayerButton::FullScreen:
        toggleFullScreen();
        break;
    case PlayerButton::Exit:
        leave("exit button");
        break;
    case PlayerButton::Menu:
        contextMenuAt(mapToGlobal(p));
        break;
    case PlayerButton::Speaker:
        toggleMute();
        break;
    }
}

void PlayerWindow::contextMenuEvent(QContextMenuEvent* event) {
    // The right-click menu depends on the show's setting; the Menu button calls contextMenuAt
    // directly and so does not.
    if (playlist_.settings.contextMenu) contextMenuAt(event->globalPos());
}

void PlayerWindow::contextMenuAt(QPoint globalPos) {
    if (options_.designPreview) return;
    QMenu menu(this);
    const auto label = [](StringId id) { return QString::fromUtf8(text(id)); };
    menu.addAction(label(kMenuNext), this, [this] { next(); });
    menu.addAction(label(kMenuPrevious), this, [this] { previous(); });
    menu.addAction(label(paused_ ? kMenuContinue : kMenuPause), this, [this] { togglePause(); });
    menu.addAction(label(kMenuInfoWindow), this, [this] { toggleInfo(); });
    menu.addAction(label(kMenuFullScreen), this, [this] { toggleFullScreen(); });
    menu.addAction(label(muted_ ? kMenuSoundOn : kMenuSoundOff), this, [this] { toggleMute(); });
    QAction* ownSize = menu.addAction(label(kMenuOwnSize), this, [this] { toggleOwnSize(); });
    ownSize->setCheckable(true);
    ownSize->setChecked(options_.ownSize);
    menu.addSeparator();
    menu.addAction(label(kMenuExit), this, [this] { leave("menu"); });
    // menu.exec runs a nested event loop, so the print-screen grab is let go for the menu to get
    // the keys; when an action ended the show (finished_), the grab is not taken back.
    suspendPrintScreenLock(true);
    menu.exec(globalPos);
    if (!finished_) suspendPrintScreenLock(false);
}

void PlayerWindow::closeEvent(QCloseEvent* event) {
    // Closing from outside ends the show as Exit does; when leave already ran, it is not repeated.
    if (!finished_) leave("window closed");
    event->accept();
}

bool PlayerWindow::event(QEvent* event) {
    // The worker's wake-up: every result waiting in its queue is handed over here, on the window's
    // thread.
    if (event->type() == PreloadWorker::kPicturesReady) {
        worker_->deliverDone();
        return true;
    }
    // Tooltips are kept to the canvas; anywhere else the text is hidden and the event consumed.
    if (event->type() == QEvent::ToolTip &&
        !layout_.canvas.contains(mapFromGlobal(QCursor::pos()).x(),
                                 mapFromGlobal(QCursor::pos()).y())) {
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace orvane
