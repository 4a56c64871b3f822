/*
 * Lays a playlist out on a microsecond clock for a video. planVideoTimeline walks the entries in
 * order, advancing a running time by each transition's phases and by each entry's hold or clip
 * length, and records one TimelineEntry per entry it keeps. A private Walk keeps three sound
 * channels in step with a SoundPlan: apply carries out the plan's commands, and runTo ends the
 * sounds that finish by a given time and hands the plan's reply back to apply. Each time a channel
 * stops playing, close appends the stretch it played as an AudioSegment. momentAt then reads the
 * finished timeline to say what shows at one instant.
 */
#include "player/VideoTimeline.h"

#include <algorithm>
#include <array>
#include <limits>

namespace orvane {
namespace {

// Means no natural end; as the largest value it loses every comparison in runTo's search and stops
// runTo when no channel ends.
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

// One channel of sound as the walk knows it: what plays, since when, from where in the file.
struct Channel {
    bool open = false; // a segment runs now
    // Set after Pause has closed the channel; path, length, offset and loop stay so that Resume
    // can open a new segment from offset.
    bool paused = false;
    std::string path;
    std::int64_t length = 0; // of the file
    std::int64_t segmentStart = 0;
    std::int64_t offset = 0; // in the file at segmentStart
    bool loop = false;
};

// Replays the SoundPlan's commands on three channels and writes each stretch played to
// out_.sounds; the length function and the timeline must outlive the walk.
class Walk {
public:
    Walk(const quillet::ShowSettings& settings, const MediaLength& length, VideoTimeline& out)
        : plan_(settings), length_(length), out_(out) {}

    SoundPlan& plan() { return plan_; }

    // Carries out the plan's commands at `time`.
    void apply(const SoundPlan::Commands& commands, std::int64_t time) {
        for (const SoundCommand& c : commands) {
            Channel& ch = channel(c.channel);
            switch (c.action) {
            case SoundAction::Start: {
                // The old stretch is closed first, so it ends exactly at `time` before the channel
                // is replaced.
                close(c.channel, time);
                const std::optional<std::int64_t> length = length_(c.path);
                // An unknown length is reported but the channel still opens with length 0:
                // naturalEnd then gives segmentStart, runTo ends it at once, and close writes no
                // segment for it.
                if (!length) out_.problems.push_back(c.path);
                ch = Channel{};
                ch.path = c.path;
                ch.length = std::max<std::int64_t>(0, length.value_or(0));
                // Looping needs a positive length, or naturalEnd would never end the channel and
                // positionAt's modulo would divide by zero.
                ch.loop = c.loop && ch.length > 0;
                ch.open = true;
                ch.segmentStart = time;
                break;
            }
            case SoundAction::Pause:
                if (ch.open) {
                    // The position is taken before offset is overwritten, because the closed
                    // segment must carry its starting offset: offset 2 s, opened at 10 s, paused
                    // at 13 s gives a segment 10..13 s from 2 s and a new offset of 5 s.
                    const std::int64_t position = positionAt(ch, time);
                    close(c.channel, time); // the stretch played so far, from its own offset
                    ch.offset = position;
                    ch.paused = true;
                }
                break;
            case SoundAction::Resume:
                // Resume acts only on a paused channel; Stop clears the fields, so a later Resume
                // does nothing.
                if (ch.paused) {
                    ch.paused = false;
                    ch.open = true;
                    ch.segmentStart = time;
                }
                break;
            case SoundAction::Stop:
                close(c.channel, time);
                ch = Channel{};
                break;
            }
        }
    }

    // Lets the sounds that end before `until` end, in the order they do, telling the plan.
    void runTo(std::int64_t until) {
        // Each pass takes the earliest end, ties going to Background, then Image, then Clip
        // because of the strict comparison; the plan's reply may start new sounds, so the search
        // repeats until no end lies at or before `until`.
        while (true) {
            std::int64_t soonest = kNever;
            SoundChannel which = SoundChannel::Background;
            for (SoundChannel c :
                 {SoundChannel::Background, SoundChannel::Image, SoundChannel::Clip}) {
                const std::int64_t end = naturalEnd(c);
                if (end < soonest) {
                    soonest = end;
                    which = c;
                }
            }
            if (soonest > until) return;
            close(which, soonest);
            // Cleared before the plan is told, so the reply sees the channel closed.
            channel(which) = Channel{};
            switch (which) {
            case SoundChannel::Background:
                apply(plan_.backgroundEnded(), soonest);
                break;
            case SoundChannel::Image:
                apply(plan_.imageSoundEnded(), soonest);
                break;
            case SoundChannel::Clip:
                apply(plan_.clipEnded(), soonest);
                break;
            }
        }
    }

    // When the sound of the channel ends by itself; kNever while it loops or rests.
    std::int64_t naturalEnd(SoundChannel c) {
        const Channel& ch = channel(c);
        if (!ch.open || ch.loop) return kNever;
        // Remaining file after offset, never negative: length 8 s, offset 5 s, opened at 20 s ends
        // at 23 s.
        return ch.segmentStart + std::max<std::int64_t>(0, ch.length - ch.offset);
    }

private:
    Channel& channel(SoundChannel c) { return channels_[static_cast<std::size_t>(c)]; }

    static std::int64_t positionAt(const Channel& ch, std::int64_t time) {
        const std::int64_t played = ch.offset + (time - ch.segmentStart);
        // Example: a loop of 4 s from offset 3 s, 2 s played, stands at 5 % 4 = 1 s; without loop
        // the position stops at the length.
        return ch.loop && ch.length > 0 ? played % ch.length : std::min(played, ch.length);
    }

    void close(SoundChannel c, std::int64_t time) {
        Channel& ch = channel(c);
        if (!ch.open) return;
        ch.open = false;
        // A stretch closed at the moment it opened is dropped.
        if (time > ch.segmentStart)
            out_.sounds.push_back({c, ch.path, ch.segmentStart, time, ch.offset, ch.loop});
    }

    SoundPlan plan_;
    const MediaLength& length_;
    VideoTimeline& out_;
    std::array<Channel, 3> channels_;
};

} // namespace

VideoTimeline planVideoTimeline(const Playlist& playlist, const MediaLength& length) {
    VideoTimeline out;
    const quillet::ShowSettings& s = playlist.settings;
    // The timer counts seconds: 7 becomes 7,000,000 µs; 0 or less falls back to kManualEntryUs.
    const std::int64_t hold =
        s.timer > 0 ? static_cast<std::int64_t>(s.timer) * 1'000'000 : kManualEntryUs;
    Walk walk(s, length, out);
    std::int64_t time = 0;
    unsigned turn = 0;
    const PlaylistEntry* leaving = nullptr;
    for (std::size_t i = 0; i < playlist.entries.size(); ++i) {
        const PlaylistEntry& entry = playlist.entries[i];
        std::optional<std::int64_t> clipLength;
        if (entry.kind == EntryKind::Clip) {
            clipLength = length(entry.path);
            // With showError set the entry stays with no clip length, so it runs as a still for
            // the hold time.
            if (!clipLength) {
                out.problems.push_back(entry.path);
                if (!s.showError) continue; // passed over, as the player does
            }
        }
        TimelineEntry t;
        t.index = i;
        t.transitionStart = time;
        // The leaving entry's end reaches the plan at the transition's start; then each phase
        // present adds 600 ms (1.2 s for both) and sounds ending meanwhile close. turn counts only
        // changes, so the first entry gets none.
        if (leaving) {
            walk.apply(walk.plan().entryEnded(*leaving), time);
            t.transition =
                planTransition(s.fadeIn, s.fadeOut, leaving->fadeOut, entry.fadeIn, turn++);
            time += (t.transition.fadeOut ? kTransitionPhaseUs : 0) +
                    (t.transition.fadeIn ? kTransitionPhaseUs : 0);
            walk.runTo(time);
        }
        t.start = time;
        t.clip = entry.kind == EntryKind::Clip && clipLength.has_value();
        walk.apply(walk.plan().entryStarted(entry), time);
        if (t.clip) {
            // The clip holds the show until it ends, whatever the timer says.
            walk.runTo(time + *clipLength);
            time += *clipLength;
        } else {
            // The timer runs; a class B sound holds it until the sound has ended.
            walk.runTo(time + hold);
            time += hold;
            // When the image sound outlasts the hold, the entry stays until it ends; a looping or
            // closed Image channel gives kNever and leaves the time as it is.
            if (walk.plan().holdsTimer()) {
                const std::int64_t end = walk.naturalEnd(SoundChannel::Image);
                if (end != kNever) {
                    walk.runTo(end);
                    time = std::max(time, end);
                }
            }
        }
        t.end = time;
        out.entries.push_back(t);
        leaving = &entry;
    }
    // The plan's closing commands run at the last entry's end.
    if (leaving) walk.apply(walk.plan().showEnded(), time);
    out.duration = time;
    // Segments are pushed when they close, not when they start, so they are sorted by start;
    // stable keeps equal starts in closing order.
    std::stable_sort(
        out.sounds.begin(), out.sounds.end(),
        [](const AudioSegment& a, const AudioSegment& b) { return a.start < b.start; });
    return out;
}

TimelineMoment momentAt(const VideoTimeline& timeline, std::int64_t time) {
    TimelineMoment m;
    // An empty timeline or any time at or past the end gives End on the last entry.
    if (timeline.entries.empty() || time >= timeline.duration) {
        m.kind = TimelineMoment::Kind::End;
        m.entry = timeline.entries.empty() ? 0 : timeline.entries.size() - 1;
        return m;
    }
    // The last entry whose change has begun.
    auto it = std::upper_bound(
        timeline.entries.begin(), timeline.entries.end(), time,
        [](std::int64_t t, const TimelineEntry& e) { return t < e.transitionStart; });
    const std::size_t i = it == timeline.entries.begin()
                              ? 0
                              : static_cast<std::size_t>(it - timeline.entries.begin()) - 1;
    const TimelineEntry& e = timeline.entries[i];
    m.entry = i;
    // The first entry has no change, so it counts as still even before its start, with intoEntry
    // held at 0.
    if (time >= e.start || i == 0) {
        m.kind = TimelineMoment::Kind::Still;
        m.intoEntry = std::max<std::int64_t>(0, time - e.start);
        return m;
    }
    m.leaving = i - 1;
    // Example with both phases, 900 ms after transitionStart: the fade-out is over, so this is 300
    // ms into the fade-in, progress 0.5.
    std::int64_t into = time - e.transitionStart;
    if (e.transition.fadeOut) {
        if (into < kTransitionPhaseUs) {
            m.kind = TimelineMoment::Kind::FadeOut;
            m.effect = e.transition.fadeOut;
            m.progress = static_cast<double>(into) / kTransitionPhaseUs;
            return m;
        }
        into -= kTransitionPhaseUs;
    }
    m.kind = TimelineMoment::Kind::FadeIn;
    m.effect = e.transition.fadeIn;
    m.progress = std::min(1.0, static_cast<double>(into) / kTransitionPhaseUs);
    return m;
}

} // namespace orvane
