#include "player/gui/PlayerWindow.h"

#include "player/gui/DesignPainter.h"
#include "player/gui/InfoWindow.h"
#include "player/gui/SamplePictures.h"
#include "player/gui/ShowMedia.h"
#include "player/res/Strings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace orvane {
namespace {

constexpr int kPhaseMs = 600; // one fade-out or fade-in phase
constexpr int kFrameMs = 16;  // about 60 frames per second

QColor canvasColour(const quillet::ShowSettings& s) {
    return toQColor(s.useCanvasColor ? s.canvasColor : s.bgColor);
}

ConstFrame constFrame(const QImage& image) {
    return {reinterpret_cast<const std::uint32_t*>(image.constBits()), image.width(),
            image.height(), static_cast<std::size_t>(image.bytesPerLine() / 4)};
}

Frame mutableFrame(QImage& image) {
    return {reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
            static_cast<std::size_t>(image.bytesPerLine() / 4)};
}

} // namespace

PlayerWindow::PlayerWindow(Playlist playlist, PlayerWindowOptions options,
                           PlaybackListener* listener)
    : playlist_(std::move(playlist)), options_(std::move(options)), listener_(listener) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAccessibleName(QString::fromUtf8(text(kWindowName)));
    setWindowTitle(options_.title);
    animation_.setInterval(kFrameMs);
    connect(&animation_, &QTimer::timeout, this, [this] { animate(); });
    advance_.setSingleShot(true);
    connect(&advance_, &QTimer::timeout, this, [this] { onTimer(); });
    if (options_.playMedia && !options_.designPreview) {
        ShowMedia::Hooks hooks;
        hooks.timerReleased = [this] {
            if (!timerDue_) return;
            timerDue_ = false;
            onTimer();
        };
        hooks.clipFinished = [this](bool failed) { afterClip(failed); };
        hooks.frameReady = [this] {
            update(layout_.canvas.x, layout_.canvas.y, layout_.canvas.width, layout_.canvas.height);
        };
        media_ = std::make_unique<ShowMedia>(playlist_.settings, listener_, std::move(hooks));
    }
    worker_ =
        std::make_unique<PreloadWorker>(this, [this](PreloadResult r) { onDecoded(std::move(r)); });
}

PlayerWindow::~PlayerWindow() {
    if (printLocked_) releaseKeyboard();
    worker_.reset();
    media_.reset();
}

void PlayerWindow::start() {
    const quillet::ShowSettings& s = playlist_.settings;
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    if (s.fullScreen && s.sizeRatio >= 100) {
        setGeometry(screen ? screen->geometry() : area);
        showFullScreen();
    } else if (s.fullScreen) {
        const QSize size(area.width() * s.sizeRatio / 100, area.height() * s.sizeRatio / 100);
        setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
        show();
    } else {
        const QSize size(std::clamp(s.width, 160, 16384), std::clamp(s.height, 120, 16384));
        resize(size);
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
        show();
    }
    relayout();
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
        if (s.autoExit) QTimer::singleShot(0, this, [this] { leave("empty show"); });
        return;
    }
    if (s.infoAutoOpen) QTimer::singleShot(0, this, [this] { toggleInfo(); });
    goTo(0);
}

QSize PlayerWindow::canvasPixels() const {
    const qreal ratio = devicePixelRatioF();
    return QSize(std::max(1, static_cast<int>(layout_.canvas.width * ratio)),
                 std::max(1, static_cast<int>(layout_.canvas.height * ratio)));
}

void PlayerWindow::relayout() {
    const quillet::ShowSettings& s = playlist_.settings;
    layout_ = options_.skin ? skinLayout(*options_.skin, width(), height())
                            : layoutDesign(s.skin, width(), height(), s.showButtons != 0,
                                           s.showPath != 0 && !options_.designPreview);
    ++generation_;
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

void PlayerWindow::requestPicture(std::size_t index) {
    if (index >= playlist_.entries.size()) return;
    const PlaylistEntry& entry = playlist_.entries[index];
    if (entry.kind != EntryKind::Image) return;
    auto it = cache_.find(index);
    if (it != cache_.end() && it->second.generation == generation_) return;
    std::string password = entry.password;
    if (auto entered = passwords_.find(entry.showPath); entered != passwords_.end())
        password = entered->second;
    worker_->request({index, entry.path, password, canvasPixels(), generation_,
                      options_.ownSize ? PictureFit::OwnSize : PictureFit::Canvas});
}

void PlayerWindow::preloadAround(std::size_t index) {
    const std::size_t n = playlist_.entries.size();
    if (n == 0) return;
    requestPicture((index + 1) % n);
    requestPicture((index + n - 1) % n);
    // Only the neighbours are kept: a long show does not pile up decoded pictures.
    for (auto it = cache_.begin(); it != cache_.end();) {
        const std::size_t i = it->first;
        const bool near = i == index || i == (index + 1) % n || i == (index + n - 1) % n ||
                          (havePending_ && i == pending_);
        it = near ? std::next(it) : cache_.erase(it);
    }
}

void PlayerWindow::goTo(std::size_t index) {
    if (index >= playlist_.entries.size() || finished_) return;
    if (started_ && index == index_ && !havePending_) return;
    advance_.stop();
    timerDue_ = false;
    if (started_) steppedBack_ = index < index_;
    if (listener_ && started_) listener_->advanceRequested(index_, index);
    pending_ = index;
    havePending_ = true;
    if (phase_ != Phase::Idle) return; // taken up when the running transition ends
    const PlaylistEntry& entry = playlist_.entries[index];
    if (entry.kind == EntryKind::Image) {
        auto it = cache_.find(index);
        if (it == cache_.end() || it->second.generation != generation_) {
            requestPicture(index);
            update();
            return; // shown when the decode arrives
        }
        if (it->second.needsPassword) {
            askPassword(index);
            return;
        }
    }
    showPending();
}

void PlayerWindow::onDecoded(PreloadResult result) {
    Slot& slot = cache_[result.index];
    if (result.generation != generation_ && !slot.picture.isNull()) return;
    slot.picture = std::move(result.picture);
    slot.error = result.error;
    slot.needsPassword = result.needsPassword;
    slot.passwordRefused = false;
    slot.incomplete = result.incomplete;
    slot.generation = result.generation;
    if (result.needsPassword) {
        if (havePending_ && pending_ == result.index) askPassword(result.index);
        return;
    }
    if (havePending_ && pending_ == result.index) {
        showPending();
    } else if (started_ && result.index == index_ && phase_ == Phase::Idle &&
               result.generation == generation_) {
        shown_ = canvasFrame(index_); // the same entry, fitted anew after a resize
        update();
        if (listener_ && !cache_[index_].picture.isNull()) {
            const QSize canvas = canvasPixels();
            listener_->pictureDrawn(index_, cache_[index_].picture.width(),
                                    cache_[index_].picture.height(), canvas.width(),
                                    canvas.height(), options_.ownSize);
        }
    }
}

void PlayerWindow::askPassword(std::size_t index) {
    // A picture's result that arrives while the dialog is open (a preload of the same entry)
    // must not open a second dialog over the first: the answer to the first decides.
    if (askingPassword_) return;
    const PlaylistEntry& entry = playlist_.entries[index];
    bool ok = false;
    // Asked until the user cancels once for this show; after a password that did not open the
    // picture the question says so.
    const bool ask = options_.askForPasswords && !declinedPasswords_.contains(entry.showPath);
    const std::string showName =
        QFileInfo(QString::fromStdString(entry.showPath)).fileName().toStdString();
    QString password;
    if (ask) {
        suspendPrintScreenLock(true);
        askingPassword_ = true;
        password = QInputDialog::getText(
            this, QString::fromUtf8(text(kPasswordTitle)),
            QString::fromStdString(textWith(
                passwords_.contains(entry.showPath) ? kPasswordWrongPrompt : kPasswordPrompt,
                {showName})),
            QLineEdit::Password, QString(), &ok);
        askingPassword_ = false;
        if (finished_) return; // the show ended while the dialog was open
        suspendPrintScreenLock(false);
    }
    if (ok && !password.isEmpty()) {
        passwords_[entry.showPath] = password.toStdString();
        cache_.erase(index);
        requestPicture(index);
        return;
    }
    declinedPasswords_.insert(entry.showPath);
    Slot& slot = cache_[index];
    slot.needsPassword = false;
    slot.passwordRefused = true;
    slot.error = QString::fromUtf8(text(kWrongPassword));
    if (listener_) listener_->problem(text(kWrongPassword), entry.path);
    showPending();
}

QImage PlayerWindow::backgroundFrame() const {
    QImage image(canvasPixels(), QImage::Format_ARGB32_Premultiplied);
    image.fill(canvasColour(playlist_.settings));
    image.setDevicePixelRatio(devicePixelRatioF());
    return image;
}

QImage PlayerWindow::canvasFrame(std::size_t index) const {
    QImage image = backgroundFrame();
    image.setDevicePixelRatio(1); // composed in physical pixels
    QPainter painter(&image);
    const PlaylistEntry& entry = playlist_.entries[index];
    const QRect all(QPoint(0, 0), image.size());
    QString message;
    auto it = cache_.find(index);
    if (entry.kind == EntryKind::Missing) {
        message = QString::fromStdString(
            entry.problem.empty() ? textWith(kFileNotFoundPage, {entry.path}) : entry.problem);
    } else if (entry.kind == EntryKind::Clip) {
        // The clip's frames are drawn over the empty canvas; one that could not be played
        // says so when the show reports errors.
        if (auto error = clipErrors_.find(index);
            error != clipErrors_.end() && playlist_.settings.showError)
            message = QString::fromStdString(
                textWith(kClipCannotBePlayed, {entry.path, error->second.toStdString()}));
    } else if (it != cache_.end() && !it->second.picture.isNull()) {
        const QImage& picture = it->second.picture;
        const QPoint at((image.width() - picture.width()) / 2,
                        (image.height() - picture.height()) / 2);
        painter.drawImage(at, picture);
        if (!options_.copyright.isEmpty()) {
            QFont font = painter.font();
            font.setPixelSize(std::max(10, picture.height() / 40));
            painter.setFont(font);
            // On the picture when it fits there, else at the foot of the canvas.
            const QRect pictureRect(at, picture.size());
            const bool fits = painter.fontMetrics().horizontalAdvance(options_.copyright) + 16 <=
                                  picture.width() &&
                              painter.fontMetrics().height() + 12 <= picture.height();
            const QRect textRect = (fits ? pictureRect : all).adjusted(8, 8, -8, -6);
            painter.setPen(QColor(0, 0, 0, 160));
            painter.drawText(textRect.translated(1, 1), Qt::AlignRight | Qt::AlignBottom,
                             options_.copyright);
            painter.setPen(QColor(255, 255, 255, 220));
            painter.drawText(textRect, Qt::AlignRight | Qt::AlignBottom, options_.copyright);
        }
        // A picture that ended early is shown as far as it goes, and said so.
        if (it->second.incomplete && playlist_.settings.showError)
            message = QString::fromStdString(textWith(kPictureIncomplete, {entry.path}));
    } else if (it != cache_.end() && playlist_.settings.showError) {
        message = it->second.error;
    }
    if (!message.isEmpty()) {
        // Readable at any screen size: about a thirty-sixth of the canvas's height.
        QFont font = painter.font();
        font.setPixelSize(std::max(12, image.height() / 36));
        painter.setFont(font);
        const int margin = std::max(20, image.height() / 30);
        const QRect area = all.adjusted(margin, margin, -margin, -margin);
        const QRect box = painter.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, message);
        // On a shaded box, so that it reads over a picture too.
        const bool light = canvasColour(playlist_.settings).lightness() > 128;
        painter.fillRect(box.adjusted(-margin / 2, -margin / 2, margin / 2, margin / 2),
                         light ? QColor(255, 255, 255, 200) : QColor(0, 0, 0, 170));
        painter.setPen(light ? Qt::black : Qt::white);
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, message);
    }
    painter.end();
    image.setDevicePixelRatio(devicePixelRatioF());
    return image;
}

void PlayerWindow::showPending() {
    if (!havePending_) return;
    const std::size_t coming = pending_;
    havePending_ = false;
    const PlaylistEntry& entry = playlist_.entries[coming];
    if (auto it = cache_.find(coming); it != cache_.end() && entry.kind == EntryKind::Image) {
        const Slot& slot = it->second;
        if (!slot.error.isEmpty() && listener_)
            listener_->problem(slot.error.toStdString(), entry.path);
        if (slot.incomplete && listener_)
            listener_->problem(textWith(kPictureIncomplete, {entry.path}), entry.path);
        if (slot.picture.isNull() && !slot.error.isEmpty() && !slot.passwordRefused &&
            !playlist_.settings.showError) {
            passOver(coming);
            return;
        }
    }
    to_ = canvasFrame(coming);
    if (!started_) {
        index_ = coming;
        started_ = true;
        shown_ = to_;
        phase_ = Phase::Idle;
        finishTransition();
        return;
    }
    if (listener_) listener_->entryEnded(index_, playlist_.entries[index_]);
    if (media_) media_->entryEnded(playlist_.entries[index_]);
    const PlaylistEntry& leaving = playlist_.entries[index_];
    plan_ = planTransition(playlist_.settings.fadeIn, playlist_.settings.fadeOut, leaving.fadeOut,
                           entry.fadeIn, turn_++);
    if (listener_) listener_->transition(index_, coming, plan_.fadeOut, plan_.fadeIn);
    from_ = shown_.isNull() ? backgroundFrame() : shown_;
    index_ = coming;
    if (plan_.none() || from_.size() != to_.size()) {
        shown_ = to_;
        finishTransition();
        return;
    }
    frame_ = QImage(to_.size(), QImage::Format_ARGB32_Premultiplied);
    frame_.setDevicePixelRatio(devicePixelRatioF());
    phase_ = plan_.fadeOut ? Phase::Out : Phase::In;
    clock_.start();
    animation_.start();
    animate();
}

void PlayerWindow::animate() {
    if (phase_ == Phase::Idle) return;
    const double t = std::min(1.0, clock_.elapsed() / static_cast<double>(kPhaseMs));
    shown_ = QImage(); // frame_ is written in place: it must not be shared
    if (phase_ == Phase::Out) {
        if (background_.size() != to_.size()) background_ = backgroundFrame();
        composeEffect(plan_.fadeOut, t, constFrame(from_), constFrame(background_),
                      mutableFrame(frame_));
        if (t >= 1.0) {
            from_ = background_;
            phase_ = plan_.fadeIn ? Phase::In : Phase::Idle;
            clock_.restart();
        }
    } else {
        composeEffect(plan_.fadeIn, t, constFrame(from_), constFrame(to_), mutableFrame(frame_));
        if (t >= 1.0) phase_ = Phase::Idle;
    }
    shown_ = frame_;
    update(layout_.canvas.x, layout_.canvas.y, layout_.canvas.width, layout_.canvas.height);
    if (phase_ == Phase::Idle) {
        animation_.stop();
        shown_ = to_;
        finishTransition();
    }
}

void PlayerWindow::passOver(std::size_t index) {
    const std::size_t n = playlist_.entries.size();
    if (++passedOver_ >= n) {
        // Not one picture of the show could be shown.
        if (!started_) exitCode_ = 1;
        leave("nothing to show");
        return;
    }
    const bool back = started_ && steppedBack_;
    std::optional<std::size_t> to;
    if (back)
        to = index > 0                 ? std::optional(index - 1)
             : playlist_.settings.wrap ? std::optional(n - 1)
                                       : std::nullopt;
    else
        to = index + 1 < n             ? std::optional(index + 1)
             : playlist_.settings.wrap ? std::optional<std::size_t>(0)
                                       : std::nullopt;
    if (to && (!started_ || *to != index_)) {
        goTo(*to);
        return;
    }
    passedOver_ = 0;
    if (!started_) {
        exitCode_ = 1;
        leave("nothing to show");
    } else if (!to && !back && playlist_.settings.autoExit) {
        leave("end of show");
    } else {
        armTimer(); // the show stays where it stood
    }
}

void PlayerWindow::suspendPrintScreenLock(bool suspend) {
    if (!printLocked_) return;
    if (suspend)
        releaseKeyboard();
    else
        grabKeyboard();
    if (listener_) listener_->printScreenLock(!suspend);
}

void PlayerWindow::toggleOwnSize() {
    options_.ownSize = !options_.ownSize;
    if (options_.rememberOwnSize) options_.rememberOwnSize(options_.ownSize);
    relayout(); // the pictures are decoded again for the new fit
}

void PlayerWindow::finishTransition() {
    passedOver_ = 0;
    const PlaylistEntry& entry = playlist_.entries[index_];
    if (auto it = cache_.find(index_); listener_ && it != cache_.end() &&
                                       entry.kind == EntryKind::Image &&
                                       !it->second.picture.isNull()) {
        const QSize canvas = canvasPixels();
        listener_->pictureDrawn(index_, it->second.picture.width(), it->second.picture.height(),
                                canvas.width(), canvas.height(), options_.ownSize);
    }
    if (listener_) listener_->entryStarted(index_, entry);
    if (media_) media_->entryStarted(entry);
    updatePrintScreenLock();
    if (info_) info_->setText(QString::fromStdString(infoTextForDisplay(entry.info)));
    if (playlist_.settings.toolTipInfo && !entry.info.empty())
        setToolTip(QString::fromStdString(infoTextForDisplay(entry.info)));
    else
        setToolTip(QString());
    update();
    requestPicture(index_); // again when it was decoded for an older window size
    preloadAround(index_);
    armTimer();
    if (havePending_) goTo(pending_); // the user moved on during the transition
}

void PlayerWindow::armTimer() {
    advance_.stop();
    const quillet::ShowSettings& s = playlist_.settings;
    if (s.timer <= 0 || paused_ || finished_) return;
    if (s.infoTextStopTimer && infoShown()) return;
    advance_.start(std::chrono::milliseconds(static_cast<long long>(s.timer) * 1000));
}

void PlayerWindow::onTimer() {
    if (media_ && media_->holdsTimer()) {
        timerDue_ = true; // the class B sound or the clip goes on first
        return;
    }
    const std::size_t n = playlist_.entries.size();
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
    if (finished_ || phase_ != Phase::Idle || havePending_) return;
    const PlaylistEntry& entry = playlist_.entries[index_];
    if (failed) {
        const QString reason = QString::fromStdString(media_->clipError());
        if (listener_)
            listener_->problem("the video clip cannot be played: " + media_->clipError(),
                               entry.path);
        if (playlist_.settings.showError) {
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
    if (*volume != volume_) changeVolume(*volume - volume_);
    return true;
}

void PlayerWindow::next() {
    const std::size_t n = playlist_.entries.size();
    if (n == 0) return;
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
    if (options_.skin && options_.skin->config.info.enabled) {
        skinInfoShown_ = !skinInfoShown_;
        if (listener_) listener_->infoWindow(skinInfoShown_);
        updateTimerForInfo();
        update();
        return;
    }
    if (!info_) {
        const quillet::ShowSettings& s = playlist_.settings;
        QFont font(QString::fromStdString(s.infoFontName));
        font.setPointSize(std::clamp(s.infoFontSize, 4, 200));
        font.setWeight(static_cast<QFont::Weight>(std::clamp(s.infoFontStyle, 100, 900)));
        font.setItalic(s.infoFontItalic != 0);
        info_ = new InfoWindow(
            this, QSize(std::clamp(s.infoWidth, 100, 1600), std::clamp(s.infoHeight, 30, 400)),
            font, toQColor(s.infoTextColor));
        info_->setText(QString::fromStdString(infoTextForDisplay(playlist_.entries[index_].info)));
        info_->move(geometry().topLeft() + QPoint(40, 40));
    }
    info_->setVisible(!info_->isVisible());
    if (listener_) listener_->infoWindow(info_->isVisible());
    updateTimerForInfo();
}

void PlayerWindow::toggleFullScreen() {
    if (isFullScreen()) {
        showNormal();
    } else {
        if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos()); screen && windowHandle())
            windowHandle()->setScreen(screen);
        showFullScreen();
    }
}

void PlayerWindow::leave(const char* reason) {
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
    if (playlist_.entries.empty()) return {};
    const PlaylistEntry& entry = playlist_.entries[index_];
    QString status = QStringLiteral("%1 / %2").arg(index_ + 1).arg(playlist_.entries.size());
    if (playlist_.settings.showPath)
        status += QStringLiteral("   ") +
                  QString::fromStdString(displayName(entry.path, playlist_.settings.showFileType));
    if (paused_) status += QStringLiteral("   ") + QString::fromUtf8(text(kPaused));
    return status;
}

void PlayerWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(playlist_.settings.bgColor));
    if (options_.skin) paintSkinBackground(painter, *options_.skin, width(), height());
    const QRect canvas(layout_.canvas.x, layout_.canvas.y, layout_.canvas.width,
                       layout_.canvas.height);
    painter.fillRect(canvas, canvasColour(playlist_.settings));
    if (!shown_.isNull()) {
        painter.drawImage(canvas.topLeft(), shown_); // frames carry the screen's pixel ratio
        const bool clipShown = started_ && phase_ == Phase::Idle && media_ &&
                               playlist_.entries[index_].kind == EntryKind::Clip;
        if (clipShown && !media_->frame().isNull()) {
            // The clip fills the canvas as far as its shape allows.
            const QImage& frame = media_->frame();
            const QSize size = frame.size().scaled(canvas.size(), Qt::KeepAspectRatio);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(
                QRect(canvas.center() - QPoint(size.width() / 2, size.height() / 2), size), frame);
        }
    } else if (!options_.splash.isNull()) {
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
    if (started_ && phase_ == Phase::Idle && paintedIndex_ != index_ && !shown_.isNull()) {
        paintedIndex_ = index_;
        if (listener_) listener_->entryPainted(index_);
    }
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
    if (event->angleDelta().y() < 0)
        next();
    else if (event->angleDelta().y() > 0)
        previous();
    event->accept();
}

int PlayerWindow::buttonAt(QPoint p) const {
    for (std::size_t i = 0; i < layout_.buttons.size(); ++i)
        if (layout_.buttons[i].second.contains(p.x(), p.y())) return static_cast<int>(i);
    return -1;
}

void PlayerWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    if (volumeFromSlider(p)) {
        draggingVolume_ = true;
        return;
    }
    pressedButton_ = buttonAt(p);
    if (pressedButton_ >= 0) {
        update();
        return;
    }
    if (layout_.canvas.contains(p.x(), p.y())) toggleInfo();
}

void PlayerWindow::mouseMoveEvent(QMouseEvent* event) {
    if (draggingVolume_) {
        volumeFromSlider(event->position().toPoint());
        return;
    }
    const int hovered = buttonAt(event->position().toPoint());
    if (hovered == hoveredButton_) return;
    hoveredButton_ = hovered;
    if (options_.skin) update();
}

void PlayerWindow::mouseReleaseEvent(QMouseEvent* event) {
    draggingVolume_ = false;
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
    suspendPrintScreenLock(true);
    menu.exec(globalPos);
    if (!finished_) suspendPrintScreenLock(false);
}

void PlayerWindow::closeEvent(QCloseEvent* event) {
    if (!finished_) leave("window closed");
    event->accept();
}

bool PlayerWindow::event(QEvent* event) {
    if (event->type() == PreloadWorker::kPicturesReady) {
        worker_->deliverDone();
        return true;
    }
    if (event->type() == QEvent::ToolTip &&
        !layout_.canvas.contains(mapFromGlobal(QCursor::pos()).x(),
                                 mapFromGlobal(QCursor::pos()).y())) {
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace orvane
