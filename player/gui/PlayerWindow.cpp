/*
 * Runs a show in one window. start sizes and shows the window, then moves to the first entry. The
 * single-shot advance_ timer moves on after the show's timer seconds, and it is deferred through
 * timerDue_ while the media holds the timer. animation_ calls animate about 60 times a second, and
 * the preload worker hands decoded pictures to onDecoded. relayout recomputes the canvas on every
 * resize and asks for fresh decodes. paintEvent paints the backdrop, then the splash or sample,
 * then the skin or the built-in design. All of them share index_, pending_/havePending_, phase_,
 * started_ and finished_.
 */
#include "player/gui/PlayerWindow.h"

#include "player/gui/DesignPainter.h"
#include "player/gui/InfoWindow.h"
#include "player/gui/PlayerPicture.h"
#include "player/gui/PlayerWindowParts.h"
#include "player/gui/SamplePictures.h"
#include "player/gui/ShowMedia.h"
#include "player/res/Strings.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace orvane {
namespace {

// 16 ms gives 62.5 ticks per second as the animation interval.
constexpr int kFrameMs = 16; // about 60 frames per second

} // namespace

PlayerWindow::PlayerWindow(Playlist playlist, PlayerWindowOptions options,
                           PlaybackListener* listener)
    : playlist_(std::move(playlist)), options_(std::move(options)), listener_(listener) {
    // paintBackdrop fills every pixel of the window, so Qt need not clear it before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Delivers mouse move events even when no button is held.
    setMouseTracking(true);
    setAccessibleName(QString::fromUtf8(text(kWindowName)));
    setWindowTitle(options_.title);
    animation_.setInterval(kFrameMs);
    // A coarse timer may fire up to a twentieth of its interval late, which alone would push
    // a frame past the 60th of a second.
    animation_.setTimerType(Qt::PreciseTimer);
    connect(&animation_, &QTimer::timeout, this, [this] { animate(); });
    advance_.setSingleShot(true);
    connect(&advance_, &QTimer::timeout, this, [this] { onTimer(); });
    // Without media (no playback, or a design preview) media_ stays null, and every use below
    // checks it.
    if (options_.playMedia && !options_.designPreview) {
        ShowMedia::Hooks hooks;
        // Runs an advance that onTimer held back while the media had the timer; it does nothing if
        // none was due.
        hooks.timerReleased = [this] {
            if (!timerDue_) return;
            timerDue_ = false;
            onTimer();
        };
        hooks.clipFinished = [this](bool failed) { afterClip(failed); };
        hooks.frameReady = [this] {
            // A new clip frame repaints only the canvas rectangle, not the design around it.
            update(layout_.canvas.x, layout_.canvas.y, layout_.canvas.width, layout_.canvas.height);
        };
        media_ = std::make_unique<ShowMedia>(playlist_.settings, listener_, std::move(hooks));
    }
    worker_ =
        std::make_unique<PreloadWorker>(this, [this](PreloadResult r) { onDecoded(std::move(r)); });
}

PlayerWindow::~PlayerWindow() {
    // Drops a Print-key grab that is still active, then destroys the worker before the media.
    if (printLocked_) releaseKeyboard();
    worker_.reset();
    media_.reset();
}

void PlayerWindow::start() {
    const quillet::ShowSettings& s = playlist_.settings;
    // Uses the screen under the pointer, then the primary screen, then a fixed 1024x768 area if
    // there is no screen at all.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    if (s.fullScreen && s.sizeRatio >= 100) {
        setGeometry(screen ? screen->geometry() : area);
        showFullScreen();
    } else if (s.fullScreen) {
        // A centred window at sizeRatio percent of the available area: 1920x1040 at 75 gives
        // 1440x780.
        const QSize size(area.width() * s.sizeRatio / 100, area.height() * s.sizeRatio / 100);
        setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
        show();
    } else {
        // The stored size is clamped to 160..16384 wide and 120..16384 high.
        const QSize size(std::clamp(s.width, 160, 16384), std::clamp(s.height, 120, 16384));
        resize(size);
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
        show();
    }
    // Runs after show so the layout uses the size the window actually got.
    relayout();
    // A preview only cycles sample pictures every 4 s and returns before any entry is played or
    // reported.
    if (options_.designPreview) {
        // Until the window is closed: the sample pictures take turns.
        sampleTurn_.setInterval(4000);
        connect(&sampleTurn_, &QTimer::timeout, this, [this] {
            sample_ = (sample_ + 1) % kSamplePictureCount;
            update();
        });
        sampleTurn_.start();
        return;
    }
    if (listener_) listener_->showStarted(playlist_);
    if (playlist_.entries.empty()) {
        if (listener_) listener_->problem(text(kShowHasNoEntries), playlist_.showFolder);
        // Deferred to the event loop, so leave runs after start has returned.
        if (s.autoExit) QTimer::singleShot(0, this, [this] { leave("empty show"); });
        return;
    }
    // Fires after goTo(0), so the info window gets that entry's text.
    if (s.infoAutoOpen) QTimer::singleShot(0, this, [this] { toggleInfo(); });
    goTo(0);
}

QSize PlayerWindow::canvasPixels() const {
    const qreal ratio = devicePixelRatioF();
    // Canvas in physical pixels, at least 1x1: 800x600 at ratio 1.5 gives 1200x900.
    return QSize(std::max(1, static_cast<int>(layout_.canvas.width * ratio)),
                 std::max(1, static_cast<int>(layout_.canvas.height * ratio)));
}

void PlayerWindow::relayout() {
    const quillet::ShowSettings& s = playlist_.settings;
    layout_ = options_.skin ? skinLayout(*options_.skin, width(), height())
                            : designLayoutFor(s, width(), height(), options_.designPreview);
    ++generation_;
    // Until the first picture is up, only a pending request is repeated for the new size.
    if (!started_) {
        if (havePending_) requestPicture(pending_); // the first picture, for the final size
        return;
    }
    // Pictures fitted for the old size are redrawn from fresh decodes; the one on screen stays
    // until its new decode arrives.
    worker_->clear();
    requestPicture(index_);
    preloadAround(index_);
}

void PlayerWindow::armTimer() {
    advance_.stop();
    const quillet::ShowSettings& s = playlist_.settings;
    // A timer of 0 or less means no automatic advance. The seconds are widened to long long before
    // multiplying, so 5 becomes 5000 ms.
    if (s.timer <= 0 || paused_ || finished_) return;
    if (s.infoTextStopTimer && infoShown()) return;
    advance_.start(std::chrono::milliseconds(static_cast<long long>(s.timer) * 1000));
}

void PlayerWindow::onTimer() {
    // The sound or clip finishes first; timerReleased resumes here.
    if (media_ && media_->holdsTimer()) {
        timerDue_ = true; // the class B sound or the clip goes on first
        return;
    }
    const std::size_t n = playlist_.entries.size();
    // After the last entry, the show wraps to 0, leaves if autoExit is set, or otherwise stays.
    if (index_ + 1 < n) {
        goTo(index_ + 1);
    } else if (playlist_.settings.wrap) {
        goTo(0);
    } else if (playlist_.settings.autoExit) {
        leave("end of show");
    }
}

// A clip that ended takes the show on whatever the timer says; one that could not be played is
// passed over in the direction of the last move, or stays on screen with its error until the
// timer goes on when the show reports errors.
void PlayerWindow::afterClip(bool failed) {
    // A report is ignored once the show ended, while a change runs, or while another entry is on
    // its way.
    if (finished_ || phase_ != Phase::Idle || havePending_) return;
    const PlaylistEntry& entry = playlist_.entries[index_];
    if (failed) {
        const QString reason = QString::fromStdString(media_->clipError());
        if (listener_)
            listener_->problem("the video clip cannot be played: " + media_->clipError(),
                               entry.path);
        if (playlist_.settings.showError) {
            // With error reporting, the failed clip stays on screen with its reason, and a timer
            // held during it fires now.
            clipErrors_[index_] = reason;
            shown_ = canvasFrame(index_);
            update();
            if (timerDue_) {
                timerDue_ = false;
                onTimer();
            }
            return;
        }
    }
    timerDue_ = false;
    const std::size_t n = playlist_.entries.size();
    // After a backward move, a failed clip is skipped backwards; at entry 0 the show wraps or
    // stays.
    if (failed && steppedBack_) {
        if (index_ > 0)
            goTo(index_ - 1);
        else if (playlist_.settings.wrap)
            goTo(n - 1);
        return;
    }
    if (index_ + 1 < n)
        goTo(index_ + 1);
    else if (playlist_.settings.wrap)
        goTo(0);
    else if (playlist_.settings.autoExit)
        leave("end of show");
}

void PlayerWindow::updatePrintScreenLock() {
    const bool lock = !playlist_.entries.empty() &&
                      printScreenLocked(playlist_.settings, playlist_.entries[index_]);
    // The keyboard grab is touched only when the lock changes.
    if (lock == printLocked_) return;
    printLocked_ = lock;
    // On X11 the keyboard grab keeps Print from reaching the desktop's screenshot tool while
    // the protected picture is on screen; keyPressEvent swallows it here.
    if (lock)
        grabKeyboard();
    else
        releaseKeyboard();
    if (listener_) listener_->printScreenLock(lock);
}

void PlayerWindow::toggleMute() {
    muted_ = !muted_;
    if (media_) media_->setMuted(muted_);
    update();
}

void PlayerWindow::changeVolume(int step) {
    volume_ = std::clamp(volume_ + step, 0, 100);
    if (media_) media_->setVolume(volume_);
    update();
}

bool PlayerWindow::volumeFromSlider(QPoint p) {
    if (!options_.skin) return false;
    const std::optional<int> volume = skinVolumeAt(*options_.skin, width(), height(), p.x(), p.y());
    if (!volume) return false;
    // Steps by the difference, so volume 40 and slider 70 give a step of 30.
    if (*volume != volume_) changeVolume(*volume - volume_);
    return true;
}

void PlayerWindow::next() {
    const std::size_t n = playlist_.entries.size();
    if (n == 0) return;
    // Counts from the entry being changed to: with index_ 3 and pending_ 4, next goes to 5.
    const std::size_t from = havePending_ ? pending_ : index_;
    if (from + 1 < n)
        goTo(from + 1);
    else if (playlist_.settings.wrap)
        goTo(0);
}

void PlayerWindow::previous() {
    const std::size_t n = playlist_.entries.size();
    if (n == 0) return;
    const std::size_t from = havePending_ ? pending_ : index_;
    if (from > 0)
        goTo(from - 1);
    else if (playlist_.settings.wrap)
        goTo(n - 1);
}

void PlayerWindow::first() {
    goTo(0);
}
void PlayerWindow::last() {
    if (!playlist_.entries.empty()) goTo(playlist_.entries.size() - 1);
}

void PlayerWindow::togglePause() {
    paused_ = !paused_;
    // Resuming re-arms the timer for its full interval.
    if (paused_)
        advance_.stop();
    else
        armTimer();
    update();
}

void PlayerWindow::updateTimerForInfo() {
    if (playlist_.settings.infoTextStopTimer) armTimer();
}

bool PlayerWindow::infoShown() const {
    return skinInfoShown_ || (info_ && info_->isVisible());
}

void PlayerWindow::toggleInfo() {
    if (options_.designPreview || playlist_.entries.empty()) return;
    // A skin with its own info panel draws the text in paintSkin instead of opening a window.
    if (options_.skin && options_.skin->config.info.enabled) {
        skinInfoShown_ = !skinInfoShown_;
        if (listener_) listener_->infoWindow(skinInfoShown_);
        updateTimerForInfo();
        update();
        return;
    }
    // The window is built once, with the current entry's text, offset from this window's corner;
    // later toggles only show or hide it.
    if (!info_) {
        const quillet::ShowSettings& s = playlist_.settings;
        info_ = new InfoWindow(this, infoWindowSize(s), infoFont(s), toQColor(s.infoTextColor));
        info_->setText(QString::fromStdString(infoTextForDisplay(playlist_.entries[index_].info)));
        info_->move(geometry().topLeft() + kInfoWindowOffset);
    }
    info_->setVisible(!info_->isVisible());
    if (listener_) listener_->infoWindow(info_->isVisible());
    updateTimerForInfo();
}

void PlayerWindow::toggleFullScreen() {
    if (isFullScreen()) {
        showNormal();
    } else {
        // Moves to the screen under the pointer before going full screen.
        if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos()); screen && windowHandle())
            windowHandle()->setScreen(screen);
        showFullScreen();
    }
}

void PlayerWindow::leave(const char* reason) {
    // Runs once: the timers stop, and entryEnded is reported only if an entry was shown.
    if (finished_) return;
    finished_ = true;
    advance_.stop();
    animation_.stop();
    if (started_ && listener_) listener_->entryEnded(index_, playlist_.entries[index_]);
    if (media_) media_->showEnded();
    if (printLocked_) {
        printLocked_ = false;
        releaseKeyboard();
    }
    if (listener_) listener_->showEnded(exitCode_, reason);
    if (info_) info_->close();
    close();
    QApplication::quit();
}

QString PlayerWindow::statusText() const {
    if (options_.designPreview)
        return QString::fromStdString(textWith(
            kSamplePicture, {std::to_string(sample_ + 1), std::to_string(kSamplePictureCount)}));
    return statusLine(playlist_, index_, paused_);
}

void PlayerWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect canvas(layout_.canvas.x, layout_.canvas.y, layout_.canvas.width,
                       layout_.canvas.height);
    // A clip frame is painted only when no change is running and the current entry is a clip with
    // media.
    const bool clipShown = started_ && phase_ == Phase::Idle && media_ &&
                           playlist_.entries[index_].kind == EntryKind::Clip;
    paintBackdrop(painter, size(), playlist_.settings, layout_, options_.skin.get(), shown_,
                  clipShown ? media_->frame() : QImage());
    // The splash fills the empty canvas until the first canvas image exists.
    if (shown_.isNull() && !options_.splash.isNull()) {
        const QImage splash =
            options_.splash.scaled(canvas.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(canvas.center() - QPoint(splash.width() / 2, splash.height() / 2),
                          splash);
    }
    if (options_.designPreview) {
        // A sample picture where the show's pictures would be, fitted like them.
        const QSize size =
            QSize(4, 3).scaled(canvas.size() * 0.92, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        painter.drawImage(canvas.center() - QPoint(size.width() / 2, size.height() / 2),
                          samplePicture(sample_, size));
    }
    // entryPainted is reported once per index, on the first idle paint that has an image; during a
    // change, each frame is reported instead.
    if (started_ && phase_ == Phase::Idle && paintedIndex_ != index_ && !shown_.isNull()) {
        paintedIndex_ = index_;
        if (listener_) listener_->entryPainted(index_);
    } else if (started_ && phase_ != Phase::Idle && listener_) {
        listener_->changeFramePainted(index_);
    }
    // A skin paints everything above the backdrop and ends the paint; otherwise the built-in
    // design is drawn.
    if (options_.skin) {
        SkinPaintState state;
        state.hovered = hoveredButton_;
        state.pressed = pressedButton_;
        state.status = statusText();
        state.volume = volume_;
        state.muted = muted_;
        if (skinInfoShown_ && !playlist_.entries.empty())
            state.info = QString::fromStdString(infoTextForDisplay(playlist_.entries[index_].info));
        paintSkin(painter, *options_.skin, width(), height(), state);
        return;
    }
    if (options_.designPreview) {
        painter.setPen(Qt::white);
        painter.drawText(
            canvas.adjusted(12, 12, -12, -12), Qt::AlignLeft | Qt::AlignTop,
            QString::fromUtf8(designStyle(playlist_.settings.skin % 1000).name) +
                QStringLiteral("\n") +
                QString::fromStdString(
                    textWith(kLayoutNumber, {std::to_string(playlist_.settings.skin / 1000 + 1)})));
    }
    DesignPaintState state;
    state.paused = paused_;
    state.fullScreen = isFullScreen();
    state.pressed = pressedButton_;
    state.status = statusText();
    paintDesign(painter, playlist_.settings.skin % 1000, layout_, state);
}

void PlayerWindow::resizeEvent(QResizeEvent*) {
    relayout();
}

} // namespace orvane
