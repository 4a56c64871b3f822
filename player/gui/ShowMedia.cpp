/*
 * Turns the sound plan's commands into actions on three media streams, one per channel, and feeds
 * the ends of those streams back into the plan. Entry and show events go to the plan, and run()
 * carries out the commands it returns. paths_ holds the path each channel is playing; any
 * non-empty path keeps the poll timer running. Each poll checks the playing streams and copies new
 * clip frames. When a stream ends or fails, the poll clears its path, reports it and runs the
 * plan's follow-up commands, which may start new streams.
 */
#include "player/gui/ShowMedia.h"

#include <algorithm>

namespace orvane {
namespace {

constexpr int kPollMs = 15; // the end of a sound is seen within this, and clip frames as well

// The channel's enum value, used as its slot in paths_.
std::size_t slot(SoundChannel channel) {
    return static_cast<std::size_t>(channel);
}

} // namespace

ShowMedia::ShowMedia(const quillet::ShowSettings& settings, PlaybackListener* listener, Hooks hooks)
    : plan_(settings), listener_(listener), hooks_(std::move(hooks)) {
    poll_.setInterval(kPollMs);
    // The timer fires in this object's thread, so polls and the plan's callbacks run on the
    // window's thread.
    connect(&poll_, &QTimer::timeout, this, [this] { poll(); });
}

ShowMedia::~ShowMedia() = default;

media::MediaStream& ShowMedia::stream(SoundChannel channel) {
    switch (channel) {
    case SoundChannel::Background:
        return background_;
    case SoundChannel::Image:
        return image_;
    case SoundChannel::Clip:
        return clip_;
    }
    // Reached only for a value outside the three enumerators.
    return background_;
}

void ShowMedia::report(std::string_view what, SoundChannel channel, std::string_view path,
                       std::string_view detail) {
    if (listener_) listener_->media(what, soundChannelName(channel), path, detail);
}

void ShowMedia::entryStarted(const PlaylistEntry& entry) {
    run(plan_.entryStarted(entry));
}

void ShowMedia::entryEnded(const PlaylistEntry& entry) {
    run(plan_.entryEnded(entry));
}

void ShowMedia::showEnded() {
    run(plan_.showEnded());
    // A Stop leaves its path set until a poll sees Stopped, so watch() in run may have kept the
    // timer going; stopping it here ends the polling anyway.
    poll_.stop();
}

void ShowMedia::run(const SoundPlan::Commands& commands) {
    for (const SoundCommand& command : commands) {
        media::MediaStream& s = stream(command.channel);
        // A reference, so that Start records the path the poll will watch.
        std::string& path = paths_[slot(command.channel)];
        // Image commands carry their one-character sound class as the detail; other channels
        // report none.
        const std::string detail =
            command.channel == SoundChannel::Image ? std::string(1, command.soundClass) : "";
        switch (command.action) {
        case SoundAction::Start: {
            // The path is set before play(), so that a failed play is still seen by the poll,
            // which then reports it and tells the plan.
            path = command.path;
            if (command.channel == SoundChannel::Clip) {
                // With the old frame cleared, the new clip's first frame is reported as "frame",
                // and no stale picture or error is shown.
                frame_ = QImage();
                clipError_.clear();
            }
            report("start", command.channel, path, detail);
            media::StreamOptions options;
            options.loop = command.loop;
            options.video = command.channel == SoundChannel::Clip;
            // Current volume and mute go to each stream as it starts, so later changes are not
            // lost between plays.
            s.setVolume(volume_ / 100.0);
            s.setMuted(muted_);
            if (!s.play(path, options)) {
                // Seen by the next poll, so that the plan hears of it outside this run.
                QTimer::singleShot(0, this, [this] { poll(); });
            }
            break;
        }
        case SoundAction::Pause:
            report("pause", command.channel, path, detail);
            s.pause();
            break;
        case SoundAction::Resume:
            report("resume", command.channel, path, detail);
            s.resume();
            break;
        case SoundAction::Stop:
            report("stop", command.channel, path, detail);
            // The path stays set; the poll sees Stopped, clears it and reports nothing further.
            s.stop();
            if (command.channel == SoundChannel::Clip) frame_ = QImage();
            break;
        }
    }
    // Runs once after all commands, so the timer starts or stops according to the final set of
    // paths.
    watch();
}

// The poll runs while any stream plays or waits for its end to be noticed.
void ShowMedia::watch() {
    const bool active =
        std::any_of(std::begin(paths_), std::end(paths_), [](const auto& p) { return !p.empty(); });
    if (active && !poll_.isActive()) poll_.start();
    if (!active) poll_.stop();
}

void ShowMedia::poll() {
    for (SoundChannel channel :
         {SoundChannel::Background, SoundChannel::Image, SoundChannel::Clip}) {
        std::string& path = paths_[slot(channel)];
        if (path.empty()) continue;
        media::MediaStream& s = stream(channel);
        const media::StreamState state = s.poll();
        if (channel == SoundChannel::Clip && state == media::StreamState::Playing) {
            media::VideoFrame frame;
            if (s.takeFrame(frame)) {
                const bool first = frame_.isNull();
                // Wraps the frame's pixels with four bytes per pixel (640 wide gives 2560 bytes a
                // line); copy() makes frame_ own its data once frame is gone.
                frame_ = QImage(reinterpret_cast<const uchar*>(frame.pixels.data()), frame.width,
                                frame.height, frame.width * 4, QImage::Format_RGB32)
                             .copy();
                // Only the first frame after a Start is reported, because Start and Stop clear
                // frame_.
                if (first)
                    report("frame", channel, path,
                           std::to_string(frame.width) + "x" + std::to_string(frame.height));
                if (hooks_.frameReady) hooks_.frameReady();
            }
        }
        if (state != media::StreamState::Ended && state != media::StreamState::Failed &&
            state != media::StreamState::Stopped)
            continue;
        const bool failed = state == media::StreamState::Failed;
        // Kept before clearing, because the report and the plan callbacks come after the slot is
        // freed.
        const std::string ended = path;
        path.clear();
        // A stream stopped by a command ends quietly: no report and no plan callback.
        if (state == media::StreamState::Stopped) continue; // stopped on purpose
        report(failed ? "fail" : "end", channel, ended, failed ? s.error() : std::string());
        switch (channel) {
        case SoundChannel::Background:
            run(plan_.backgroundEnded());
            break;
        case SoundChannel::Image: {
            // Compared before and after, so timerReleased fires only when this end takes the plan
            // from holding the timer to not holding it.
            const bool held = plan_.holdsTimer();
            run(plan_.imageSoundEnded());
            if (held && !plan_.holdsTimer() && hooks_.timerReleased) hooks_.timerReleased();
            break;
        }
        case SoundChannel::Clip:
            // Stored before the hook runs, so clipFinished can read clipError().
            if (failed) clipError_ = s.error();
            // The plan may start another clip here; the path was cleared first, so the new path
            // set by Start survives.
            run(plan_.clipEnded());
            if (hooks_.clipFinished) hooks_.clipFinished(failed);
            break;
        }
    }
    // Called after the whole loop, because the plan's commands may have started or ended streams.
    watch();
}

void ShowMedia::setVolume(int volume) {
    // Out-of-range values are pinned: 150 becomes 100 and -5 becomes 0.
    volume_ = std::clamp(volume, 0, 100);
    for (media::MediaStream* s : {&background_, &image_, &clip_})
        s->setVolume(volume_ / 100.0);
    if (listener_) listener_->media("volume", "", "", std::to_string(volume_));
}

void ShowMedia::setMuted(bool muted) {
    muted_ = muted;
    for (media::MediaStream* s : {&background_, &image_, &clip_})
        s->setMuted(muted_);
    if (listener_) listener_->media("mute", "", "", muted_ ? "on" : "off");
}

} // namespace orvane
