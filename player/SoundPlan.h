// When the player starts, pauses, resumes and stops which sound: the background sound of the
// show, the sound of an image and the sound of a clip. A plain state machine fed with what the
// window does (an entry starts, an entry ends, a sound or clip came to its end) that answers
// with commands; whoever plays the sounds only carries them out. It also tells the window
// whether its timer has to wait.
//
// The rules:
// - The background sound starts with the show; it loops when the show says so, else it plays
//   once.
// - With "pause while an image sound plays" on, the background sound is paused while an image
//   sound or a clip plays, and resumes at an image that has no sound of its own once no image
//   sound plays any more.
// - An image sound of class A (also an empty class) plays on over the following images until
//   an image (or clip) with a sound of its own starts.
// - An image sound of class B holds the image's timer until it has ended; it stops when the
//   user leaves its image earlier.
// - A clip plays with its own sound and holds the timer until it has ended; it stops when its
//   entry is left. A clip counts as an entry with a sound of its own.
#pragma once

#include "editor/model/ShowSettings.h"
#include "player/Playlist.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

enum class SoundChannel { Background, Image, Clip };
enum class SoundAction { Start, Pause, Resume, Stop };

struct SoundCommand {
    SoundAction action = SoundAction::Start;
    SoundChannel channel = SoundChannel::Background;
    std::string path; // the file, for Start
    bool loop = false;
    char soundClass = 'A'; // the image sound's class ('A' or 'B'), for the trace
    friend bool operator==(const SoundCommand&, const SoundCommand&) = default;
};

std::string_view soundChannelName(SoundChannel channel);
std::string_view soundActionName(SoundAction action);

class SoundPlan {
public:
    using Commands = std::vector<SoundCommand>;

    explicit SoundPlan(const quillet::ShowSettings& settings);

    Commands entryStarted(const PlaylistEntry& entry);
    Commands entryEnded(const PlaylistEntry& entry);
    // The image sound came to its end (or could not be played).
    Commands imageSoundEnded();
    // The clip came to its end (or could not be played).
    Commands clipEnded();
    // A background sound that plays once came to its end (or could not be played).
    Commands backgroundEnded();
    Commands showEnded();

    // The timer of the entry on screen waits: its class B sound or its clip still plays.
    bool holdsTimer() const;
    bool imageSoundPlaying() const { return image_ != ImageSound::None; }
    bool clipPlaying() const { return clipPlaying_; }

private:
    enum class Background { None, NotStarted, Playing, Paused, Finished };
    enum class ImageSound { None, ClassA, ClassB };

    void settleBackground(Commands& out);
    void stopImageSound(Commands& out);

    std::string backgroundPath_;
    bool loop_ = false;
    bool pauseForImageSounds_ = false;
    Background background_ = Background::None;
    ImageSound image_ = ImageSound::None;
    bool clipPlaying_ = false;
    bool entryHasSound_ = false; // the entry on screen has a sound (or is a clip)
    bool ended_ = false;
};

// The sound class an entry's sound plays with: 'B' only when it says so; any other value
// (also none) is class A.
char effectiveSoundClass(char soundClass);

// Print Screen is locked while a scrambled image (".XGP") is on screen and the show asks for it.
bool printScreenLocked(const quillet::ShowSettings& settings, const PlaylistEntry& entry);

} // namespace orvane
