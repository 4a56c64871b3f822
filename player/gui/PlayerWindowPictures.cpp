// The player window's pictures: asked of the preload worker, their passwords, the canvas frame
// of an entry, and the transition from one to the next.
#include "player/gui/PlayerWindow.h"

#include "player/VideoTimeline.h"

#include "player/gui/InfoWindow.h"
#include "player/gui/PlayerPicture.h"
#include "player/gui/PlayerWindowParts.h"
#include "player/gui/ShowMedia.h"
#include "player/res/Strings.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace orvane {
namespace {

// One fade-out or fade-in phase, as a video of the show times it too.
constexpr int kPhaseMs = static_cast<int>(kTransitionPhaseUs / 1000);

} // namespace

// Entries out of range and those that are not images are skipped. A slot already decoded for the
// current generation is not asked again, while one left from an older generation (a size before a
// resize) is asked anew. A password the user entered for this show file overrides the entry's own.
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
    // Neighbours wrap around: with n = 5 and index 0, entries 1 and 4 are requested and kept. With
    // n = 1 all three indexes are 0.
    requestPicture((index + 1) % n);
    requestPicture((index + n - 1) % n);
    // Only the neighbours are kept: a long show does not pile up decoded pictures.
    for (auto it = cache_.begin(); it != cache_.end();) {
        const std::size_t i = it->first;
        // The pending entry's slot is kept as well, so a jump under way does not lose its decode.
        const bool near = i == index || i == (index + 1) % n || i == (index + n - 1) % n ||
                          (havePending_ && i == pending_);
        it = near ? std::next(it) : cache_.erase(it);
    }
}

void PlayerWindow::goTo(std::size_t index) {
    if (index >= playlist_.entries.size() || finished_) return;
    // Nothing happens for the entry already on screen with nothing pending; asking for it while
    // another entry is pending makes it the pending one again.
    if (started_ && index == index_ && !havePending_) return;
    advance_.stop();
    timerDue_ = false;
    // steppedBack_ records the direction that passOver follows.
    if (started_) steppedBack_ = index < index_;
    const PlaylistEntry& entry = playlist_.entries[index];
    if (listener_ && started_) {
        const auto slot = cache_.find(index);
        // The listener hears whether the target was ready; entries that are not images always
        // count as ready.
        const bool preloaded = entry.kind != EntryKind::Image ||
                               (slot != cache_.end() && slot->second.generation == generation_);
        listener_->advanceRequested(index_, index, preloaded);
    }
    pending_ = index;
    havePending_ = true;
    // During a transition only the target is recorded, so of several quick presses the latest is
    // shown when finishTransition picks it up.
    if (phase_ != Phase::Idle) return; // taken up when the running transition ends
    if (entry.kind == EntryKind::Image) {
        auto it = cache_.find(index);
        // Not decoded, or decoded for an older size: the picture is requested and onDecoded shows
        // it when the result arrives.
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
    // An older generation's result is dropped when the slot already holds a picture; an empty slot
    // still takes it, so there is something to show until the fresh decode comes. cache_[...]
    // creates the slot when it is missing.
    if (result.generation != generation_ && !slot.picture.isNull()) return;
    slot.picture = std::move(result.picture);
    slot.error = result.error;
    slot.needsPassword = result.needsPassword;
    // A fresh decode clears an earlier refusal.
    slot.passwordRefused = false;
    slot.incomplete = result.incomplete;
    slot.generation = result.generation;
    if (result.needsPassword) {
        // Only the entry being waited for opens the dialog; a preloaded neighbour that needs a
        // password waits until goTo reaches it.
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
        // The dialog runs its own event loop, so decodes and timers can arrive meanwhile;
        // askingPassword_ and the finished_ check below guard against that.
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
    // The old slot is erased so requestPicture does not find it. If the new password fails, the
    // result comes back through onDecoded and asks again, now with the wrong-password prompt,
    // since passwords_ holds an entry for the show.
    if (ok && !password.isEmpty()) {
        passwords_[entry.showPath] = password.toStdString();
        cache_.erase(index);
        requestPicture(index);
        return;
    }
    // A cancel or an empty answer stops the asking for this show file. passwordRefused keeps
    // showPending from passing over the entry, so it is shown as refused.
    declinedPasswords_.insert(entry.showPath);
    Slot& slot = cache_[index];
    slot.needsPassword = false;
    slot.passwordRefused = true;
    slot.error = QString::fromUtf8(text(kWrongPassword));
    if (listener_) listener_->problem(text(kWrongPassword), entry.path);
    showPending();
}

QImage PlayerWindow::backgroundFrame() const {
    // Sized to the canvas in physical pixels and tagged with the device ratio, so that it paints
    // at the logical size.
    QImage image = emptyCanvas(canvasPixels(), playlist_.settings);
    image.setDevicePixelRatio(devicePixelRatioF());
    return image;
}

QImage PlayerWindow::canvasFrame(std::size_t index) const {
    // Missing cache or clip-error entries leave the content empty, as for a clip or a picture not
    // yet decoded.
    CanvasContent content;
    if (auto it = cache_.find(index); it != cache_.end()) {
        content.picture = it->second.picture;
        content.error = it->second.error;
        content.incomplete = it->second.incomplete;
    }
    if (auto error = clipErrors_.find(index); error != clipErrors_.end())
        content.clipError = error->second;
    QImage image = composeCanvas(canvasPixels(), playlist_.settings, playlist_.entries[index],
                                 content, options_.copyright);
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
        // The problems are reported each time the entry comes up.
        if (!slot.error.isEmpty() && listener_)
            listener_->problem(slot.error.toStdString(), entry.path);
        if (slot.incomplete && listener_)
            listener_->problem(textWith(kPictureIncomplete, {entry.path}), entry.path);
        // A picture that failed to load is passed over when errors are not shown. A null picture
        // without an error (not decoded yet) falls through and is composed as it stands.
        if (slot.picture.isNull() && !slot.error.isEmpty() && !slot.passwordRefused &&
            !playlist_.settings.showError) {
            passOver(coming);
            return;
        }
    }
    to_ = canvasFrame(coming);
    // The first entry on screen gets no transition.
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
    // Before anything was drawn, the change starts from the plain background.
    from_ = shown_.isNull() ? backgroundFrame() : shown_;
    index_ = coming;
    // With no fade planned, or with frames of different sizes (the window resized in between), the
    // change is a cut.
    if (plan_.none() || from_.size() != to_.size()) {
        shown_ = to_;
        finishTransition();
        return;
    }
    frame_ = QImage(to_.size(), QImage::Format_ARGB32_Premultiplied);
    frame_.setDevicePixelRatio(devicePixelRatioF());
    phase_ = plan_.fadeOut ? Phase::Out : Phase::In;
    clock_.start();
    // The first frame is composed at once, not on a later tick.
    animation_.start();
    animate();
}

void PlayerWindow::animate() {
    if (phase_ == Phase::Idle) return;
    // t runs from 0 to 1 over kPhaseMs in each phase; if kPhaseMs were 400, 100 ms elapsed would
    // give t = 0.25. The cap at 1 lets a late tick finish the phase.
    const double t = std::min(1.0, clock_.elapsed() / static_cast<double>(kPhaseMs));
    shown_ = QImage(); // frame_ is written in place: it must not be shared
    if (phase_ == Phase::Out) {
        // Built when first needed and again whenever the canvas size changed.
        if (background_.size() != to_.size()) background_ = backgroundFrame();
        composeChange(plan_, true, t, from_, background_, to_, frame_);
        if (t >= 1.0) {
            // After the fade-out the background is the starting point, and the clock restarts so
            // the fade-in gets its full time.
            from_ = background_;
            phase_ = plan_.fadeIn ? Phase::In : Phase::Idle;
            clock_.restart();
        }
    } else {
        composeChange(plan_, false, t, from_, background_, to_, frame_);
        if (t >= 1.0) phase_ = Phase::Idle;
    }
    shown_ = frame_;
    // Only the canvas is repainted for each frame.
    update(layout_.canvas.x, layout_.canvas.y, layout_.canvas.width, layout_.canvas.height);
    if (phase_ == Phase::Idle) {
        animation_.stop();
        // shown_ takes the finished picture rather than frame_, the buffer the next transition
        // writes over.
        shown_ = to_;
        finishTransition();
    }
}

void PlayerWindow::passOver(std::size_t index) {
    const std::size_t n = playlist_.entries.size();
    // passedOver_ counts skips in a row, and finishTransition resets it. When it reaches n, every
    // entry has been tried: with n = 3 and all three unreadable, the third call ends the show.
    // Exit code 1 is set only when nothing was ever on screen.
    if (++passedOver_ >= n) {
        // Not one picture of the show could be shown.
        if (!started_) exitCode_ = 1;
        leave("nothing to show");
        return;
    }
    // The show goes back only after a move to an earlier entry; before the start it always goes
    // forward.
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
    // A target equal to the entry on screen means nothing else can be reached, so the show stops
    // looking, as when the end is reached without wrap.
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
    // Nothing changes unless the lock is active; the listener is told whether the grab is now
    // held.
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
    // An entry is on screen now, so the run of skipped pictures is over.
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

} // namespace orvane
