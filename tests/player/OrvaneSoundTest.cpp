// The player's sounds and clips end to end: shows of sounds and clips made here (a tone WAV
// written by the test, an MP3 and clips made with ffmpeg, a MIDI file written byte by byte),
// presented on the offscreen platform with a silent audio sink that keeps time, followed
// through the trace. What counts is the order of the events, never their timing.
#include "editor/scrambler/CScrambler.h"
#include "tests/TestPaths.h"
#include "tests/player/PlayerRuns.h"
#include "tests/player/ShowFixtures.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WavFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <fstream>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing_fixtures::copyTestPicture;
using testing_fixtures::EntrySpec;
using testing_fixtures::quickShow;
using testing_fixtures::readTrace;
using testing_fixtures::writeShow;
using testing_support::TempDir;

// Builds shows with sounds and clips and runs the player on each one under timeout, with the
// offscreen platform and a fakesink audio sink. The trace is reduced by story to short lines that
// are compared with an expected list in order. The media are made here: tones by writeToneWav, a
// MIDI file by writeMidi, and MP3 and AVI files by ffmpeg. Tests that need ffmpeg skip when
// ffmpegPath finds none. kPlayer and runPlayer in this file are its own, and they always pass
// --trace and /view.
const std::string kPlayer = std::string(QUILLET_BIN_DIR) + "/orvane";

// A mono 16-bit PCM tone.
std::string writeToneWav(const fs::path& path, double seconds, double frequency) {
    // At 22050 samples per second, a 6.0 second tone has 132300 samples; the size_t cast truncates
    // any fraction.
    const std::uint32_t rate = 22050;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(
            8000 * std::sin(2 * M_PI * frequency * static_cast<double>(i) / rate));
    testing_support::writeMonoWav(path, samples, rate);
    return path.string();
}

// A Standard MIDI File of one track: two notes of half a second each.
std::string writeMidi(const fs::path& path) {
    // Kept as counted strings because the bytes include zeros, and a plain string literal would
    // end at the first of them.
    const std::string events =
        std::string("\x00\xC0\x00", 3) + std::string("\x00\x90\x3C\x64", 4) +
        std::string("\x83\x60\x80\x3C\x00", 5) + std::string("\x00\x90\x40\x64", 4) +
        std::string("\x83\x60\x80\x40\x00", 5) + std::string("\x00\xFF\x2F\x00", 4);
    // The header's length of 14 is given for the same reason, since it too contains zero bytes.
    std::string file = std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0", 14) + "MTrk";
    // The track length is four bytes, big end first, and only the last byte carries the size. This
    // holds only while events stays under 256 bytes; here it is 25.
    file += static_cast<char>(0);
    file += static_cast<char>(0);
    file += static_cast<char>(0);
    file += static_cast<char>(events.size());
    file += events;
    // Written in binary mode, so no byte is translated.
    std::ofstream(path, std::ios::binary) << file;
    return path.string();
}

// Looks only in two fixed places; the empty result is what the tests check to skip.
std::string ffmpegPath() {
    for (const char* candidate : {"/usr/bin/ffmpeg", "/usr/local/bin/ffmpeg"})
        if (fs::exists(candidate)) return candidate;
    return {};
}

// Runs ffmpeg with the arguments; false when it failed.
bool ffmpeg(std::vector<std::string> args) {
    // Errors are the only output kept, and -y lets an existing output file be overwritten without
    // a prompt.
    args.insert(args.begin(), {"-loglevel", "error", "-y"});
    return testing_support::runExecutable(ffmpegPath(), args).exitCode == 0;
}

// Each picture is the same bitmap under a new name, so the trace tells entries apart by name
// alone.
std::string picture(const TempDir& dir, const char* name) {
    return copyTestPicture(dir, "quarters.bmp", name);
}

testing_support::ProgramResult runPlayer(const TempDir& dir, const std::string& show) {
    testing_support::RunOptions options;
    options.environment["QT_QPA_PLATFORM"] = "offscreen";
    // No sound device is needed: a silent sink that plays in real time.
    options.environment["ORVANE_AUDIO_SINK"] = "fakesink sync=true";
    // Leak reports are turned off, so a sanitizer build does not change the exit code.
    options.environment["ASAN_OPTIONS"] = "detect_leaks=0";
    // timeout ends a show that never finishes after 120 seconds and returns a nonzero code, so the
    // test fails instead of hanging.
    return testing_support::runExecutable(
        "/usr/bin/timeout", {"120", kPlayer, "--trace", dir.str("trace.jsonl"), "/view", show},
        options);
}

// The trace as short lines: "shown 2", "advance 2", "start image a.wav A", "end clip c.avi".
std::vector<std::string> story(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> lines;
    for (const auto& e : events) {
        if (e["event"] == "shown")
            lines.push_back("shown " + std::to_string(e["index"].get<int>()));
        if (e["event"] == "advance")
            lines.push_back("advance " + std::to_string(e["from"].get<int>()));
        // Media events with an empty channel are left out of the story.
        if (e["event"] == "media" && e["channel"] != "") {
            std::string line = e["what"].get<std::string>() + " " +
                               e["channel"].get<std::string>() + " " +
                               fs::path(e["path"].get<std::string>()).filename().string();
            // Only image-channel starts add the detail, which the tests expect to be the entry's
            // sound class letter.
            if (e["what"] == "start" && e["channel"] == "image")
                line += " " + e["detail"].get<std::string>();
            lines.push_back(line);
        }
        if (e["event"] == "printlock")
            lines.push_back(e["locked"].get<bool>() ? "lock print" : "free print");
        if (e["event"] == "exit") lines.push_back("exit");
    }
    return lines;
}

// A class A sound keeps playing across later entries until the next entry with a sound. A class B
// sound holds the advance until the sound has ended.
TEST(OrvaneSound, ClassAPlaysOnUntilTheNextSoundAndClassBHoldsTheTimer) {
    TempDir dir;
    // Six seconds is long enough that a.wav is still playing when entry 2 stops it.
    const std::string a = writeToneWav(dir / "a.wav", 6.0, 440);
    const std::string b = writeToneWav(dir / "b.wav", 1.5, 660);
    // The fields are path, caption, two numbers, sound path and class letter; the last entry names
    // no sound.
    writeShow(dir / "show.ini",
              {{picture(dir, "1.bmp"), "", 0, 0, a, 'A'},
               {picture(dir, "2.bmp")},
               {picture(dir, "3.bmp"), "", 0, 0, b, 'B'},
               {picture(dir, "4.bmp"), "", 0, 0, "", '\0'}},
              quickShow);
    const auto result = runPlayer(dir, dir.str("show.ini"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(story(readTrace(dir / "trace.jsonl")),
              (std::vector<std::string>{
                  "shown 0", "start image a.wav A", "advance 0", "shown 1", "advance 1",
                  // The class A sound stops only at the next image with a sound.
                  "shown 2", "stop image a.wav", "start image b.wav B",
                  // The timer ran out first; the show goes on when the class B sound ended.
                  "end image b.wav", "advance 2", "shown 3", "exit"}));
}

// A background tune is paused while an entry plays its own sound, resumed at the next entry
// without one, and stopped at exit.
TEST(OrvaneSound, TheBackgroundPausesForAnImageSoundAndResumesAtTheNextImageWithout) {
    TempDir dir;
    // The path is built before the skip check, and ffmpeg writes to it.
    const std::string mp3 = (dir / "c.mp3").string();
    if (ffmpegPath().empty()) GTEST_SKIP() << "ffmpeg is not installed: no MP3 can be made";
    ASSERT_TRUE(ffmpeg(
        {"-f", "lavfi", "-i", "sine=frequency=550:duration=0.5", "-c:a", "libmp3lame", mp3}));
    const std::string tune = writeMidi(dir / "tune.mid");
    writeShow(dir / "show.ini",
              {{picture(dir, "1.bmp")},
               {picture(dir, "2.bmp"), "", 0, 0, mp3, 'B'},
               {picture(dir, "3.bmp")}},
              [](quillet::ShowSettings& s) {
                  quickShow(s);
                  s.bgsMute = 1;
                  s.bgsRepeat = 1;
              });
    // The background is set apart: quickShow leaves it empty.
    {
        std::ifstream in(dir / "show.ini", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // Asserted, so the insert below never uses npos.
        const std::size_t at = text.find("BGS_FILE=");
        ASSERT_NE(at, std::string::npos);
        // Nine is the length of "BGS_FILE=", so the relative name tune.mid becomes the key's
        // value.
        text.insert(at + 9, "tune.mid");
        std::ofstream(dir / "show.ini", std::ios::binary) << text;
    }
    const auto result = runPlayer(dir, dir.str("show.ini"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto lines = story(readTrace(dir / "trace.jsonl"));
    EXPECT_EQ(lines, (std::vector<std::string>{"shown 0", "start background tune.mid", "advance 0",
                                               "shown 1", "pause background tune.mid",
                                               "start image c.mp3 B", "end image c.mp3",
                                               "advance 1", "shown 2", "resume background tune.mid",
                                               "stop background tune.mid", "exit"}))
        << result.err;
}

// Each clip plays in the canvas and the show advances at its end. A file that fails to play is
// reported once and skipped.
TEST(OrvaneSound, ClipsPlayInTheCanvasAndTheShowGoesOnAtTheirEnd) {
    TempDir dir;
    if (ffmpegPath().empty()) GTEST_SKIP() << "ffmpeg is not installed: no clips can be made";
    // A 1.5 second 160 by 120 test pattern at 10 frames per second, with a 1.5 second tone as
    // 16-bit PCM.
    const std::vector<std::string> source = {
        "-f",   "lavfi",    "-i", "testsrc=size=160x120:rate=10:duration=1.5",
        "-f",   "lavfi",    "-i", "sine=frequency=660:duration=1.5",
        "-c:a", "pcm_s16le"};
    // Uses EXPECT rather than ASSERT, so a clip that fails to be made still lets the others be
    // made, and its path is returned either way.
    auto clip = [&](const char* name, std::vector<std::string> codec) {
        std::vector<std::string> args = source;
        args.insert(args.end(), codec.begin(), codec.end());
        args.push_back(dir.str(name));
        EXPECT_TRUE(ffmpeg(args)) << name;
        return dir.str(name);
    };
    // Cinepak, Microsoft Video 1 and uncompressed (bottom-up, as Windows writes it). ffmpeg has
    // no encoder for Indeo 3.2 or Microsoft RLE, so those two are not made here.
    const std::string cvid = clip("cvid.avi", {"-c:v", "cinepak"});
    const std::string cram = clip("cram.avi", {"-c:v", "msvideo1", "-vtag", "CRAM"});
    const std::string raw =
        clip("raw.avi", {"-c:v", "rawvideo", "-pix_fmt", "bgr24", "-flipped_raw_rgb", "1"});
    // A file with an .avi name that the player cannot play, expected to give a fail line and not
    // an end line.
    std::ofstream(dir / "broken.avi", std::ios::binary) << "RIFF\x10\0\0\0AVI not a clip";
    writeShow(dir / "show.ini",
              {{cvid}, {cram}, {raw}, {dir.str("broken.avi")}, {picture(dir, "last.bmp")}},
              quickShow);
    const auto result = runPlayer(dir, dir.str("show.ini"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto events = readTrace(dir / "trace.jsonl");
    EXPECT_EQ(story(events), (std::vector<std::string>{"shown 0",
                                                       "start clip cvid.avi",
                                                       "frame clip cvid.avi",
                                                       "end clip cvid.avi",
                                                       "advance 0",
                                                       "shown 1",
                                                       "start clip cram.avi",
                                                       "frame clip cram.avi",
                                                       "end clip cram.avi",
                                                       "advance 1",
                                                       "shown 2",
                                                       "start clip raw.avi",
                                                       "frame clip raw.avi",
                                                       "end clip raw.avi",
                                                       "advance 2",
                                                       "shown 3",
                                                       "start clip broken.avi",
                                                       "fail clip broken.avi",
                                                       "advance 3",
                                                       "shown 4",
                                                       "exit"}));
    // Each of the three good clips gives exactly one frame line in the story, and each frame's
    // detail must match the source size of 160x120.
    int frames = 0, problems = 0;
    for (const auto& e : events) {
        if (e["event"] == "media" && e["what"] == "frame") {
            EXPECT_EQ(e["detail"], "160x120");
            ++frames;
        }
        // Only a problem naming the broken file counts, and it must be reported once.
        if (e["event"] == "problem" && e["path"] == dir.str("broken.avi")) ++problems;
    }
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(problems, 1);
}

// With opt1 set, print screen is locked when the scrambled entry is shown and freed at the next
// entry.
TEST(OrvaneSound, PrintScreenIsLockedOnlyWhileAProtectedPictureIsShown) {
    TempDir dir;
    const std::string plain = picture(dir, "secret.bmp");
    quillet::CScrambler scrambler;
    ASSERT_TRUE(scrambler.scrambleFile(plain, "Sesame", "nonpublic"));
    const std::string scrambled = scrambler.outputPath();
    // The plain copy is removed, so entry 1 can only come from the scrambled file.
    fs::remove(plain);
    writeShow(
        dir / "show.ini", {{picture(dir, "1.bmp")}, {scrambled}, {picture(dir, "3.bmp")}},
        [](quillet::ShowSettings& s) {
            quickShow(s);
            s.opt1 = 1;
        },
        "Sesame");
    const auto result = runPlayer(dir, dir.str("show.ini"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(story(readTrace(dir / "trace.jsonl")),
              (std::vector<std::string>{"shown 0", "advance 0", "shown 1", "lock print",
                                        "advance 1", "shown 2", "free print", "exit"}));
}

} // namespace
} // namespace orvane
