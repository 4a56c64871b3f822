// The sound plan: which sound starts, pauses, resumes and stops as a show goes on, and when the
// timer waits. Each case is a walk through a show written as steps; the plan's answers are
// written as text lines in the order it gave them.
#include "player/SoundPlan.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orvane {
namespace {

// One parameterised case: the background settings, the steps fed to the plan and the lines
// expected back; name becomes the test's suffix.
struct Walk {
    const char* name;
    const char* background; // BGS_FILE; "" = none
    // repeat sets bgsRepeat, shown as " loop" on the background start; mute sets bgsMute, which in
    // these walks pauses the background while an image sound or clip plays.
    bool repeat;
    bool mute;
    std::vector<std::string> steps;
    std::vector<std::string> expected;
};

// "image [sound [class]]", "clip path", "leave", "sound ended", "clip ended", "background
// ended", "show ended", "timer?" (writes "held" or "free").
std::vector<std::string> walk(const Walk& w) {
    // Only the background fields differ from default settings; every command the plan returns is
    // written as "action channel", and a start adds the path, the image sound's class and " loop".
    quillet::ShowSettings settings;
    settings.bgsFile = w.background;
    settings.bgsRepeat = w.repeat ? 1 : 0;
    settings.bgsMute = w.mute ? 1 : 0;
    SoundPlan plan(settings);
    PlaylistEntry current;
    std::vector<std::string> out;
    auto record = [&](const SoundPlan::Commands& commands) {
        for (const SoundCommand& c : commands) {
            std::string line = std::string(soundActionName(c.action)) + " " +
                               std::string(soundChannelName(c.channel));
            if (c.action == SoundAction::Start) {
                line += " " + c.path;
                if (c.channel == SoundChannel::Image) line += std::string(" ") + c.soundClass;
                if (c.loop) line += " loop";
            }
            out.push_back(line);
        }
    };
    for (const std::string& step : w.steps) {
        std::istringstream words(step);
        std::string verb, path, soundClass;
        // Each step is split into up to three words, but the fixed phrases are matched on the
        // whole step first, so "sound ended" never reaches the image branch.
        words >> verb >> path >> soundClass;
        if (step == "leave") {
            // "leave" passes the entry started last, whatever it was.
            record(plan.entryEnded(current));
        } else if (step == "sound ended") {
            record(plan.imageSoundEnded());
        } else if (step == "clip ended") {
            record(plan.clipEnded());
        } else if (step == "background ended") {
            record(plan.backgroundEnded());
        } else if (step == "show ended") {
            record(plan.showEnded());
        } else if (step == "timer?") {
            out.push_back(plan.holdsTimer() ? "held" : "free");
        } else if (verb == "image" || verb == "clip") {
            // An image step makes a picture named picture.jpg whose sound is the second word; a
            // clip step has the clip as path and no sound; a missing class is stored as '\0'.
            current = PlaylistEntry{};
            current.kind = verb == "clip" ? EntryKind::Clip : EntryKind::Image;
            current.path = verb == "clip" ? path : "picture.jpg";
            current.sound = verb == "clip" ? "" : path;
            current.soundClass = soundClass.empty() ? '\0' : soundClass[0];
            record(plan.entryStarted(current));
        } else {
            ADD_FAILURE() << "unknown step " << step;
        }
    }
    return out;
}

// In the first walk a class A sound outlives its image: leaving and the silent image give no
// command, and only the next image with a sound stops it before starting its own.
const Walk kWalks[] = {
    {"ClassASoundPlaysOnUntilAnImageWithASound",
     "",
     true,
     true,
     {"image a.wav A", "timer?", "leave", "image", "leave", "image b.mp3 A"},
     {"start image a.wav A", "free", "stop image", "start image b.mp3 A"}},
    {"AnEmptyClassIsClassA",
     "",
     true,
     true,
     {"image a.wav", "timer?", "leave", "image", "timer?"},
     {"start image a.wav A", "free", "free"}},
    {"ClassBHoldsTheTimerUntilItsSoundEnded",
     "",
     true,
     true,
     {"image b.wav B", "timer?", "sound ended", "timer?", "leave", "image"},
     {"start image b.wav B", "held", "free"}},
    {"ClassBStopsWhenItsImageIsLeftEarly",
     "",
     true,
     true,
     {"image b.wav B", "leave", "image", "timer?"},
     {"start image b.wav B", "stop image", "free"}},
    {"BackgroundPausesForAnImageSoundAndResumesAtTheNextImageWithout",
     "bg.mid",
     true,
     true,
     {"image", "leave", "image b.wav B", "sound ended", "leave", "image"},
     {"start background bg.mid loop", "pause background", "start image b.wav B",
      "resume background"}},
    {"BackgroundStaysPausedOnTheSoundsOwnImageAfterTheSoundEnded",
     "bg.mp3",
     true,
     true,
     {"image", "leave", "image a.wav A", "sound ended", "leave", "image a2.wav", "sound ended",
      "leave", "image"},
     {"start background bg.mp3 loop", "pause background", "start image a.wav A",
      "start image a2.wav A", "resume background"}},
    {"ClassASoundGoingOnOverASilentImageKeepsTheBackgroundPausedUntilItEnds",
     "bg.wav",
     true,
     true,
     {"image", "leave", "image a.wav A", "leave", "image", "sound ended"},
     {"start background bg.wav loop", "pause background", "start image a.wav A",
      "resume background"}},
    {"WithoutPausingTheBackgroundPlaysUnderImageSounds",
     "bg.wav",
     true,
     false,
     {"image a.wav A", "leave", "image b.wav B", "sound ended", "show ended"},
     {"start image a.wav A", "start background bg.wav loop", "stop image", "start image b.wav B",
      "stop background"}},
    {"ABackgroundThatWaitsForTheFirstSilentImage",
     "bg.wav",
     false,
     true,
     {"image a.wav", "sound ended", "leave", "image"},
     {"start image a.wav A", "start background bg.wav"}},
    {"ABackgroundPlayedOnceIsNotStartedAgain",
     "bg.wav",
     false,
     true,
     {"image", "background ended", "leave", "image a.wav", "sound ended", "leave", "image",
      "show ended"},
     {"start background bg.wav", "start image a.wav A"}},
    {"AClipStopsTheImageSoundPausesTheBackgroundAndHoldsTheTimer",
     "bg.wav",
     true,
     true,
     {"image", "leave", "image a.wav", "leave", "clip c.avi", "timer?", "clip ended", "timer?",
      "leave", "image"},
     {"start background bg.wav loop", "pause background", "start image a.wav A", "stop image",
      "start clip c.avi", "held", "free", "resume background"}},
    {"AClipLeftEarlyIsStopped",
     "",
     true,
     true,
     {"clip c.avi", "leave", "image", "timer?"},
     {"start clip c.avi", "stop clip", "free"}},
    {"TheEndOfTheShowStopsEverythingOnce",
     "bg.wav",
     true,
     false,
     {"image a.wav", "leave", "clip c.avi", "show ended", "show ended", "image b.wav"},
     {"start image a.wav A", "start background bg.wav loop", "stop image", "start clip c.avi",
      "stop clip", "stop background"}},
};

// Each Walk in kWalks runs as one test named after its name field.
class SoundPlanWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(SoundPlanWalk, AnswersInOrder) {
    EXPECT_EQ(walk(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Walks, SoundPlanWalk, ::testing::ValuesIn(kWalks),
                         [](const auto& info) { return std::string(info.param.name); });

// Only 'B' or 'b' gives B; every other char, '\0' and space included, counts as A, and int(other)
// prints the char as a number in a failure.
TEST(SoundClass, OnlyBIsClassB) {
    EXPECT_EQ(effectiveSoundClass('B'), 'B');
    EXPECT_EQ(effectiveSoundClass('b'), 'B');
    for (char other : {'A', 'a', '\0', 'C', ' '})
        EXPECT_EQ(effectiveSoundClass(other), 'A') << int(other);
}

// Locked only when opt1 is 1, the entry is an Image and the extension is .XGP in either case;
// .XGS, .jpg, a Missing entry or a file named XGP with no extension stay unlocked.
TEST(PrintScreenLock, OnlyScrambledImagesOfAShowThatAsksForIt) {
    struct Case {
        int opt1;
        EntryKind kind;
        const char* path;
        bool locked;
    } const cases[] = {
        {1, EntryKind::Image, "/show/a.XGP", true},  {1, EntryKind::Image, "/show/a.xgp", true},
        {0, EntryKind::Image, "/show/a.XGP", false}, {1, EntryKind::Image, "/show/a.XGS", false},
        {1, EntryKind::Image, "/show/a.jpg", false}, {1, EntryKind::Missing, "/show/a.XGP", false},
        {1, EntryKind::Image, "/show/XGP", false},
    };
    for (const Case& c : cases) {
        quillet::ShowSettings settings;
        settings.opt1 = c.opt1;
        PlaylistEntry entry;
        entry.kind = c.kind;
        entry.path = c.path;
        EXPECT_EQ(printScreenLocked(settings, entry), c.locked) << c.path << " " << c.opt1;
    }
}

} // namespace
} // namespace orvane
