// The video's clock of a show: entries and transitions at the times the window takes them, and
// the stretches of sound the player's sound plan plays. Each case is a small show written as
// entries; the answer is written as lines ("entry 0 0..5000", "background bg.wav 0..5000 @0").
#include "player/VideoTimeline.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace orvane {
namespace {

// One entry of a case; an empty sound means none, and fadeIn and fadeOut are the entry's own
// effect ids, with 0 leaving the show's.
struct EntryCase {
    const char* path; // ".avi" makes a clip
    const char* sound = "";
    char soundClass = 'A';
    int fadeIn = 0;
    int fadeOut = 0;
};

// A whole show: the timer in seconds, the show-wide fade effect ids, the background sound with its
// repeat and mute settings, the entries, and the lines describe must produce. With mute set, the
// background pauses under image sounds and clips.
struct TimelineCase {
    const char* name;
    int timer;
    int showFadeIn;
    int showFadeOut;
    const char* background; // "" = none
    bool repeat;
    bool mute;
    std::vector<EntryCase> entries;
    std::vector<std::string> expected; // times in milliseconds
};

// Lengths of the media the cases use, in milliseconds; a name not here cannot be played.
const std::map<std::string, std::int64_t> kLengths = {
    {"bg.wav", 7000},
    {"short.wav", 2000},
    {"long.wav", 8000},
    {"clip.avi", 3500},
};

// Timeline times are in microseconds; the integer division drops sub-millisecond parts, so
// 2'600'000 prints as 2600.
std::string ms(std::int64_t us) {
    return std::to_string(us / 1000);
}

// Entries come first, then sounds in planned order, then problems, then the duration. A transition
// is printed only when it takes time before the entry stands, that is when transitionStart differs
// from start.
std::vector<std::string> describe(const VideoTimeline& t) {
    std::vector<std::string> out;
    for (const TimelineEntry& e : t.entries) {
        std::string line =
            "entry " + std::to_string(e.index) + " " + ms(e.start) + ".." + ms(e.end);
        if (e.transitionStart != e.start)
            line += " from " + ms(e.transitionStart) + " out " +
                    std::to_string(e.transition.fadeOut) + " in " +
                    std::to_string(e.transition.fadeIn);
        if (e.clip) line += " clip";
        out.push_back(line);
    }
    for (const AudioSegment& s : t.sounds)
        out.push_back(std::string(soundChannelName(s.channel)) + " " + s.path + " " + ms(s.start) +
                      ".." + ms(s.end) + " @" + ms(s.offset) + (s.loop ? " loop" : ""));
    for (const std::string& p : t.problems)
        out.push_back("problem " + p);
    out.push_back("duration " + ms(t.duration));
    return out;
}

// showError is set to 0. The length lookup turns the table's milliseconds into microseconds and
// answers nullopt for any other name, which the planner reports under problems.
VideoTimeline plan(const TimelineCase& c) {
    Playlist playlist;
    playlist.settings.timer = c.timer;
    playlist.settings.fadeIn = c.showFadeIn;
    playlist.settings.fadeOut = c.showFadeOut;
    playlist.settings.bgsFile = c.background;
    playlist.settings.bgsRepeat = c.repeat ? 1 : 0;
    playlist.settings.bgsMute = c.mute ? 1 : 0;
    playlist.settings.showError = 0;
    for (const EntryCase& e : c.entries) {
        PlaylistEntry entry;
        entry.path = e.path;
        entry.kind =
            std::string_view(e.path).ends_with(".avi") ? EntryKind::Clip : EntryKind::Image;
        entry.sound = e.sound;
        entry.soundClass = e.soundClass;
        entry.fadeIn = e.fadeIn;
        entry.fadeOut = e.fadeOut;
        playlist.entries.push_back(entry);
    }
    return planVideoTimeline(playlist, [](const std::string& path) -> std::optional<std::int64_t> {
        auto it = kLengths.find(path);
        if (it == kLengths.end()) return std::nullopt;
        return it->second * 1000;
    });
}

// In the transitions case each phase lasts 600 ms. Entry 1 waits from 2000 to 2600 for the show's
// fade-in 3 alone, since the show has no fade-out. Entry 2 waits 1200 ms from 4600 for b's own
// fade-out 5 and then fade-in 3. The cover case drops the show's fade-out 4 for fade-in 16. An
// unplayable clip leaves its index out, so entry 2 follows entry 0 at 5000. A paused background
// resumes at offset 3000, where it stood when entry 1 began.
const TimelineCase kCases[] = {
    {"EachEntryStandsForTheTimer",
     5,
     0,
     0,
     "",
     true,
     true,
     {{"a.jpg"}, {"b.jpg"}, {"c.jpg"}},
     {"entry 0 0..5000", "entry 1 5000..10000", "entry 2 10000..15000", "duration 15000"}},
    {"AShowWithoutTimerStandsFiveSecondsAnEntry",
     0,
     0,
     0,
     "",
     true,
     true,
     {{"a.jpg"}, {"b.jpg"}},
     {"entry 0 0..5000", "entry 1 5000..10000", "duration 10000"}},
    {"TransitionsTakeOnePhaseEachBeforeTheEntryStands",
     2,
     3,
     0,
     "",
     true,
     true,
     {{"a.jpg"}, {"b.jpg", "", 'A', 0, 5}, {"c.jpg"}},
     {"entry 0 0..2000", "entry 1 2600..4600 from 2000 out 0 in 3",
      "entry 2 5800..7800 from 4600 out 5 in 3", "duration 7800"}},
    {"ACoverFadeInTakesNoFadeOut",
     2,
     16,
     4,
     "",
     true,
     true,
     {{"a.jpg"}, {"b.jpg"}},
     {"entry 0 0..2000", "entry 1 2600..4600 from 2000 out 0 in 16", "duration 4600"}},
    {"AClassBSoundLongerThanTheTimerHoldsItsPicture",
     5,
     0,
     0,
     "",
     true,
     true,
     {{"a.jpg", "long.wav", 'B'}, {"b.jpg"}},
     {"entry 0 0..8000", "entry 1 8000..13000", "image long.wav 0..8000 @0", "duration 13000"}},
    {"AShortClassBSoundLeavesTheTimerAlone",
     5,
     0,
     0,
     "",
     true,
     true,
     {{"a.jpg", "short.wav", 'B'}, {"b.jpg"}},
     {"entry 0 0..5000", "entry 1 5000..10000", "image short.wav 0..2000 @0", "duration 10000"}},
    {"AClassASoundPlaysOnOverTheNextPictureUntilItEnds",
     3,
     0,
     0,
     "",
     true,
     true,
     {{"a.jpg", "long.wav", 'A'}, {"b.jpg"}, {"c.jpg"}},
     {"entry 0 0..3000", "entry 1 3000..6000", "entry 2 6000..9000", "image long.wav 0..8000 @0",
      "duration 9000"}},
    {"AClipStandsForItsOwnLength",
     5,
     0,
     0,
     "",
     true,
     true,
     {{"a.jpg"}, {"clip.avi"}, {"b.jpg"}},
     {"entry 0 0..5000", "entry 1 5000..8500 clip", "entry 2 8500..13500",
      "clip clip.avi 5000..8500 @0", "duration 13500"}},
    {"AClipThatCannotBePlayedIsPassedOver",
     5,
     0,
     0,
     "",
     true,
     true,
     {{"a.jpg"}, {"broken.avi"}, {"b.jpg"}},
     {"entry 0 0..5000", "entry 2 5000..10000", "problem broken.avi", "duration 10000"}},
    {"TheBackgroundPausesUnderAnImageSoundAndResumesWhereItStood",
     3,
     0,
     0,
     "bg.wav",
     true,
     true,
     {{"a.jpg"}, {"b.jpg", "short.wav", 'B'}, {"c.jpg"}},
     {"entry 0 0..3000", "entry 1 3000..6000", "entry 2 6000..9000",
      "background bg.wav 0..3000 @0 loop", "image short.wav 3000..5000 @0",
      "background bg.wav 6000..9000 @3000 loop", "duration 9000"}},
    {"TheBackgroundPausesUnderAClip",
     3,
     0,
     0,
     "bg.wav",
     true,
     true,
     {{"a.jpg"}, {"clip.avi"}, {"c.jpg"}},
     {"entry 0 0..3000", "entry 1 3000..6500 clip", "entry 2 6500..9500",
      "background bg.wav 0..3000 @0 loop", "clip clip.avi 3000..6500 @0",
      "background bg.wav 6500..9500 @3000 loop", "duration 9500"}},
    {"WithoutPausingTheBackgroundRunsUnderEverything",
     3,
     0,
     0,
     "bg.wav",
     true,
     false,
     {{"a.jpg", "short.wav", 'B'}, {"b.jpg"}},
     {"entry 0 0..3000", "entry 1 3000..6000", "image short.wav 0..2000 @0",
      "background bg.wav 0..6000 @0 loop", "duration 6000"}},
    {"ABackgroundPlayedOnceEndsByItself",
     5,
     0,
     0,
     "bg.wav",
     false,
     true,
     {{"a.jpg"}, {"b.jpg"}},
     {"entry 0 0..5000", "entry 1 5000..10000", "background bg.wav 0..7000 @0", "duration 10000"}},
    {"ASoundThatCannotBePlayedHoldsNothing",
     2,
     0,
     0,
     "",
     true,
     true,
     {{"a.jpg", "missing.wav", 'B'}, {"b.jpg"}},
     {"entry 0 0..2000", "entry 1 2000..4000", "problem missing.wav", "duration 4000"}},
};

// Runs every case in kCases as its own test.
class VideoTimelineCases : public ::testing::TestWithParam<TimelineCase> {};

// On a mismatch the planned lines are printed one to a line beneath the comparison.
TEST_P(VideoTimelineCases, FollowsThePlayersTimerSoundsAndTransitions) {
    const TimelineCase& c = GetParam();
    const std::vector<std::string> got = describe(plan(c));
    std::ostringstream text;
    for (const std::string& line : got)
        text << "\n  " << line;
    EXPECT_EQ(got, c.expected) << text.str();
}

// Each test is named after its case, so the names must stay unique and made of letters and digits,
// as gtest requires.
INSTANTIATE_TEST_SUITE_P(Shows, VideoTimelineCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The moments inside a change: the fade-out runs first, then the fade-in, each as far as the
// window has got after the same time.
TEST(VideoTimelineMoments, WalkThroughAChangeWithBothPhases) {
    // Timer 2 s with the show's fade-out 5 and fade-in 3: each phase lasts 600 ms. The fade-out
    // runs from 2000 to 2600 ms and the fade-in from 2600 to 3200 ms.
    TimelineCase c{"", 2, 3, 5, "", true, true, {{"a.jpg"}, {"b.jpg"}}, {}};
    const VideoTimeline t = plan(c);
    struct Probe {
        std::int64_t at;
        TimelineMoment::Kind kind;
        std::size_t entry;
        int effect;
        double progress;
    };
    using K = TimelineMoment::Kind;
    // Probe times are microseconds. Progress is the fraction of the current phase: 3'050'000 is
    // 450 of the fade-in's 600 ms, so 0.75. The change reports the coming entry 1 throughout, and
    // at the duration the moment is End.
    const Probe probes[] = {
        {0, K::Still, 0, 0, 0},           {1'999'999, K::Still, 0, 0, 0},
        {2'000'000, K::FadeOut, 1, 5, 0}, {2'300'000, K::FadeOut, 1, 5, 0.5},
        {2'600'000, K::FadeIn, 1, 3, 0},  {3'050'000, K::FadeIn, 1, 3, 0.75},
        {3'200'000, K::Still, 1, 0, 0},   {t.duration, K::End, 1, 0, 0},
    };
    for (const Probe& p : probes) {
        const TimelineMoment m = momentAt(t, p.at);
        SCOPED_TRACE(p.at);
        EXPECT_EQ(m.kind, p.kind);
        EXPECT_EQ(m.entry, p.entry);
        EXPECT_EQ(m.effect, p.effect);
        EXPECT_DOUBLE_EQ(m.progress, p.progress);
        // During either phase the leaving picture is entry 0.
        if (m.kind == K::FadeIn || m.kind == K::FadeOut) {
            EXPECT_EQ(m.leaving, 0u);
        }
    }
}

} // namespace
} // namespace orvane
