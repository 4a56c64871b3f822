/*
 * Implements the sound rules as a state machine. Each event method returns its commands in the
 * order they must be carried out. entryStarted, imageSoundEnded and clipEnded update the image and
 * clip state first, then call settleBackground, which decides from that state whether the
 * background starts, pauses or resumes. After showEnded, ended_ turns the entry events and
 * settleBackground into no-ops.
 */
#include "player/SoundPlan.h"

#include "platform/text/Paths.h"

namespace orvane {

// The return after the switch covers values outside the enumerators.
std::string_view soundChannelName(SoundChannel channel) {
    switch (channel) {
    case SoundChannel::Background:
        return "background";
    case SoundChannel::Image:
        return "image";
    case SoundChannel::Clip:
        return "clip";
    }
    return "background";
}

std::string_view soundActionName(SoundAction action) {
    switch (action) {
    case SoundAction::Start:
        return "start";
    case SoundAction::Pause:
        return "pause";
    case SoundAction::Resume:
        return "resume";
    case SoundAction::Stop:
        return "stop";
    }
    return "start";
}

// A lowercase 'b' also counts as class B.
char effectiveSoundClass(char soundClass) {
    return soundClass == 'B' || soundClass == 'b' ? 'B' : 'A';
}

// The extension is compared in upper case, with or without a leading dot, so ".xgp" and "XGP" both
// lock.
bool printScreenLocked(const quillet::ShowSettings& settings, const PlaylistEntry& entry) {
    if (settings.opt1 == 0 || entry.kind != EntryKind::Image) return false;
    std::string extension = platform::extensionPart(entry.path);
    for (char& c : extension)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return extension == ".XGP" || extension == "XGP";
}

// Without a background file the state stays None, and settleBackground never starts anything.
SoundPlan::SoundPlan(const quillet::ShowSettings& settings)
    : backgroundPath_(settings.bgsFile), loop_(settings.bgsRepeat != 0),
      pauseForImageSounds_(settings.bgsMute != 0),
      background_(settings.bgsFile.empty() ? Background::None : Background::NotStarted) {}

// The Stop carries the class of the sound being stopped, for the trace.
void SoundPlan::stopImageSound(Commands& out) {
    if (image_ == ImageSound::None) return;
    out.push_back({SoundAction::Stop,
                   SoundChannel::Image,
                   {},
                   false,
                   image_ == ImageSound::ClassB ? 'B' : 'A'});
    image_ = ImageSound::None;
}

// The background plays unless it is to keep quiet for an image sound, a clip, or an entry with
// a sound of its own; once paused it resumes only at an entry without one.
void SoundPlan::settleBackground(Commands& out) {
    if (ended_) return;
    // With the pause option off, quiet is always false. The background then starts at the first
    // settle and is never paused.
    const bool quiet =
        pauseForImageSounds_ && (image_ != ImageSound::None || clipPlaying_ || entryHasSound_);
    switch (background_) {
    case Background::NotStarted:
        if (!quiet) {
            out.push_back({SoundAction::Start, SoundChannel::Background, backgroundPath_, loop_});
            background_ = Background::Playing;
        }
        break;
    case Background::Playing:
        if (quiet) {
            out.push_back({SoundAction::Pause, SoundChannel::Background, {}});
            background_ = Background::Paused;
        }
        break;
    case Background::Paused:
        if (!quiet) {
            out.push_back({SoundAction::Resume, SoundChannel::Background, {}});
            background_ = Background::Playing;
        }
        break;
    case Background::None:
    case Background::Finished:
        break;
    }
}

SoundPlan::Commands SoundPlan::entryStarted(const PlaylistEntry& entry) {
    Commands out;
    if (ended_) return out;
    if (entry.kind == EntryKind::Clip) {
        // A clip stops any image sound, class A included.
        stopImageSound(out);
        out.push_back({SoundAction::Start, SoundChannel::Clip, entry.path});
        clipPlaying_ = true;
        entryHasSound_ = true;
    } else if (entry.kind == EntryKind::Image && !entry.sound.empty()) {
        stopImageSound(out);
        const char soundClass = effectiveSoundClass(entry.soundClass);
        out.push_back({SoundAction::Start, SoundChannel::Image, entry.sound, false, soundClass});
        image_ = soundClass == 'B' ? ImageSound::ClassB : ImageSound::ClassA;
        entryHasSound_ = true;
    } else {
        // image_ is left as it is, so a class A sound keeps playing. While it plays, quiet stays
        // true and the background stays paused until imageSoundEnded.
        entryHasSound_ = false; // a class A sound plays on
    }
    // The background pauses before the new sound starts and resumes after the old one stopped.
    Commands background;
    settleBackground(background);
    // For example, an image with a sound while the background plays gives [Pause background, Stop
    // old image sound, Start new image sound]. A Start or Resume goes at the end instead.
    if (!background.empty() && background.front().action == SoundAction::Pause)
        out.insert(out.begin(), background.begin(), background.end());
    else
        out.insert(out.end(), background.begin(), background.end());
    return out;
}

SoundPlan::Commands SoundPlan::entryEnded(const PlaylistEntry& entry) {
    Commands out;
    if (ended_) return out;
    // clipEnded may already have cleared clipPlaying_; the Stop is then skipped.
    if (entry.kind == EntryKind::Clip && clipPlaying_) {
        out.push_back({SoundAction::Stop, SoundChannel::Clip, {}});
        clipPlaying_ = false;
    }
    // A class A sound outlives its entry; only class B stops here.
    if (image_ == ImageSound::ClassB) stopImageSound(out);
    // The background waits for the next entry: it resumes there only if that has no sound.
    return out;
}

SoundPlan::Commands SoundPlan::imageSoundEnded() {
    Commands out;
    // A late report after the sound was already stopped or replaced changes nothing.
    if (image_ == ImageSound::None) return out;
    image_ = ImageSound::None;
    settleBackground(out);
    return out;
}

SoundPlan::Commands SoundPlan::clipEnded() {
    Commands out;
    if (!clipPlaying_) return out;
    clipPlaying_ = false;
    settleBackground(out);
    return out;
}

SoundPlan::Commands SoundPlan::backgroundEnded() {
    // This emits no command. Finished keeps settleBackground from ever starting the background
    // again.
    if (background_ == Background::Playing || background_ == Background::Paused)
        background_ = Background::Finished;
    return {};
}

SoundPlan::Commands SoundPlan::showEnded() {
    Commands out;
    if (ended_) return out;
    // Stops each channel that is still active. Afterwards every event method returns nothing:
    // ended_, image_ and clipPlaying_ are all cleared.
    if (clipPlaying_) out.push_back({SoundAction::Stop, SoundChannel::Clip, {}});
    stopImageSound(out);
    if (background_ == Background::Playing || background_ == Background::Paused)
        out.push_back({SoundAction::Stop, SoundChannel::Background, {}});
    clipPlaying_ = false;
    background_ = Background::Finished;
    ended_ = true;
    return out;
}

bool SoundPlan::holdsTimer() const {
    // A class A sound never holds the timer.
    return image_ == ImageSound::ClassB || clipPlaying_;
}

} // namespace orvane
