// A show laid out on a clock for a video file: when each entry comes, how long its transition
// runs, how long it stays, and which stretch of which sound plays when. It walks the playlist
// as the window does (the show's timer, a class B sound or a clip holding it, the transitions'
// phases) and asks the player's own SoundPlan what starts, pauses, resumes and stops, so the
// video hears what the player plays. No Qt; the lengths of sounds and clips come from outside.
#pragma once

#include "player/Playlist.h"
#include "player/SoundPlan.h"
#include "player/Transitions.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// One fade-out or fade-in phase of a transition, as the window runs it.
inline constexpr std::int64_t kTransitionPhaseUs = 600'000;
// How long an entry stays when the show has no timer (it waits for the user in the player).
inline constexpr std::int64_t kManualEntryUs = 5'000'000;

struct TimelineEntry {
    std::size_t index = 0;            // in the playlist
    std::int64_t transitionStart = 0; // the change to this entry begins (microseconds)
    std::int64_t start = 0;           // the entry stands on screen, its sounds start
    std::int64_t end = 0;             // the entry leaves (the next transition begins)
    TransitionPlan transition;        // none for the first entry
    bool clip = false;                // a clip: its own frames from `start` on
};

// A stretch of one sound: the file from `offset` on, played from `start` to `end` on the
// video's clock. A looping sound wraps around at its length.
struct AudioSegment {
    SoundChannel channel = SoundChannel::Background;
    std::string path;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int64_t offset = 0;
    bool loop = false;
    friend bool operator==(const AudioSegment&, const AudioSegment&) = default;
};

struct VideoTimeline {
    std::vector<TimelineEntry> entries;
    std::vector<AudioSegment> sounds;
    std::int64_t duration = 0;
    std::vector<std::string> problems; // sounds or clips that cannot be played
};

// The length of a sound or clip in microseconds; nullopt when it cannot be played.
using MediaLength = std::function<std::optional<std::int64_t>(const std::string& path)>;

// The show once from its first entry to its last (a show that wraps ends after its last entry
// too). Missing entries stand for the timer's time like an error page when the show reports
// errors; clips that cannot be played are passed over otherwise, as in the player.
VideoTimeline planVideoTimeline(const Playlist& playlist, const MediaLength& length);

// What the video shows at one instant.
struct TimelineMoment {
    enum class Kind { Still, FadeOut, FadeIn, End };
    Kind kind = Kind::Still;
    std::size_t entry = 0;      // position in VideoTimeline::entries (the coming one in a change)
    std::size_t leaving = 0;    // the leaving one, during a change
    int effect = 0;             // the phase's effect
    double progress = 0;        // 0..1 through the phase, as the window computes it
    std::int64_t intoEntry = 0; // time since the entry stood on screen (clips: their position)
};

TimelineMoment momentAt(const VideoTimeline& timeline, std::int64_t time);

} // namespace orvane
