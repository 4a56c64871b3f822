// The player end to end on Qt's offscreen platform: it presents, writes its trace and exits.
#include "editor/app/CQuilletApp.h"
#include "editor/scrambler/CScrambler.h"
#include "platform/pe/NativeVersionRecord.h"
#include "player/PlayerSettings.h"
#include "player/res/Strings.h"
#include "tests/TestPaths.h"
#include "tests/player/PlayerRuns.h"
#include "tests/player/ShowFixtures.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing_fixtures::copyTestPicture;
using testing_fixtures::readTrace;
using testing_fixtures::writeShow;
using testing_support::TempDir;

using testing_fixtures::kPlayer;
using testing_fixtures::runPlayer;
using testing_fixtures::shownNames;

// Runs the player as its own program on shows written here, then checks its exit code and the
// JSON-lines trace it leaves in the test's TempDir. Each test builds pictures with copyTestPicture
// and a show with writeShow, runs the player with runPlayer, and reads the trace back with
// readTrace. The test then compares event names, entry indices and fields in the order they were
// written. timerAndAutoExit is the settings callback most tests share: a one-second timer, auto
// exit, no wrap, no full screen, a fade in of 1 and a fade out of 3.
void timerAndAutoExit(quillet::ShowSettings& s) {
    s.timer = 1;
    s.autoExit = 1;
    s.wrap = 0;
    s.fullScreen = 0;
    s.fadeIn = 1;
    s.fadeOut = 3;
}

// Three pictures of different formats must be shown in the show's order, and the player must end
// with an exit event whose code is 0.
TEST(OrvaneProgram, PresentsAThreeImageShowInOrderAndExits) {
    TempDir dir;
    const std::string a = copyTestPicture(dir, "large.jpg", "a.jpg");
    const std::string b = copyTestPicture(dir, "quarters.bmp", "b.bmp");
    const std::string c = copyTestPicture(dir, "orientation-6.jpg", "c.jpg");
    // Entry a carries a caption with a <BR> in it, b is only a path, and c sets 16 and 0 in its
    // third and fourth fields; the 16 is the fade in the last check expects.
    writeShow(dir / "show.ini", {{a, "first<BR>entry"}, {b}, {c, "", 16, 0}}, timerAndAutoExit);
    const auto result = runPlayer(dir, {"/view", dir.str("show.ini")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto events = readTrace(dir / "trace.jsonl");
    EXPECT_EQ(shownNames(events), (std::vector<std::string>{"a.jpg", "b.bmp", "c.jpg"}));
    // Asserted rather than expected, because back() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event"], "exit");
    EXPECT_EQ(events.back()["code"], 0);
    std::vector<int> fadeIns;
    for (const auto& e : events)
        if (e["event"] == "transition") fadeIns.push_back(e["fadeIn"].get<int>());
    // Three entries give two transitions, since the first picture comes with none: the change to b
    // takes the show's fadeIn of 1, and the change to c takes the 16 from its own entry.
    EXPECT_EQ(fadeIns, (std::vector<int>{1, 16}));
}

// The trace times what a viewer sees: each frame of a change is a "frame" line of the coming
// entry between the change and that entry's "painted", every line carries its microseconds in
// order, and each advance says whether its picture was decoded ahead. A change without fades
// goes straight to the painted entry.
TEST(OrvaneProgram, TheTraceTimesEachFrameOfAChange) {
    // One case per settings callback; frames says whether the single change between the two
    // pictures must produce frame lines.
    struct Case {
        const char* name;
        void (*settings)(quillet::ShowSettings&);
        bool frames;
    };
    const Case cases[] = {{"fades", timerAndAutoExit, true},
                          {"no fades", testing_fixtures::quickShow, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string a = copyTestPicture(dir, "large.jpg", "a.jpg");
        const std::string b = copyTestPicture(dir, "quarters.bmp", "b.bmp");
        writeShow(dir / "show.ini", {{a}, {b}}, c.settings);
        const auto result = runPlayer(dir, {"/view", dir.str("show.ini")});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const auto events = readTrace(dir / "trace.jsonl");
        // Starting at 0 also requires the first event's time to be non-negative.
        std::int64_t lastUs = 0;
        int advances = 0;
        int stray = 0; // frames outside a change, or of another entry
        // Set by a transition to the index it names and cleared by that index's painted event, so
        // it is empty whenever no change is under way.
        std::optional<int> changingTo;
        int frames = 0;
        std::vector<int> framesPerChange;
        for (const auto& e : events) {
            // Timestamps may repeat but never go back, and ms must equal us by integer division: a
            // us of 12345678 needs an ms of 12345.
            const auto us = e["us"].get<std::int64_t>();
            EXPECT_GE(us, lastUs) << e.dump();
            EXPECT_EQ(e["ms"].get<std::int64_t>(), us / 1000);
            lastUs = us;
            if (e["event"] == "advance") {
                ++advances;
                // contains is tested first, so a missing key fails the check instead of being
                // indexed.
                EXPECT_TRUE(e.contains("preloaded") && e["preloaded"].is_boolean()) << e.dump();
            } else if (e["event"] == "transition") {
                // A new transition restarts the count, so frames of an earlier change that never
                // painted are dropped.
                changingTo = e["to"].get<int>();
                frames = 0;
            } else if (e["event"] == "frame") {
                if (changingTo && e["index"] == *changingTo)
                    ++frames;
                else
                    ++stray;
            } else if (e["event"] == "painted" && changingTo && e["index"] == *changingTo) {
                framesPerChange.push_back(frames);
                changingTo.reset();
            }
        }
        // Two entries give one advance and one change, which makes framesPerChange[0] the only
        // count.
        EXPECT_EQ(advances, 1);
        EXPECT_EQ(stray, 0);
        ASSERT_EQ(framesPerChange.size(), 1u);
        if (c.frames)
            EXPECT_GT(framesPerChange[0], 0);
        else
            EXPECT_EQ(framesPerChange[0], 0);
    }
}

// With /folder the pictures come from a folder instead of a show file, in name order, and the
// settings are taken from the editor's user settings.
TEST(OrvaneProgram, PresentsAFolderWithTheUserSettings) {
    TempDir dir;
    fs::create_directories(dir / "photos");
    copyTestPicture(dir, "orientation-1.jpg", "photos/one.jpg");
    copyTestPicture(dir, "quarters.bmp", "photos/two.bmp");
    // The timer of a folder presentation comes from the editor's user settings file.
    const quillet::CQuilletApp editor(kPlayer);
    // The editor object is built with the player's path, and its userSettingsLocation names the
    // file the settings are written to; the entry list is empty.
    const std::string userFile = editor.userSettingsLocation().file;
    fs::create_directories(fs::path(userFile).parent_path());
    writeShow(userFile, {}, [](quillet::ShowSettings& s) {
        s.timer = 1;
        // autoExit stays 0 in the file: the player exits because of /Autoexit on its command line.
        s.autoExit = 0;
        s.fullScreen = 0;
    });
    const auto result = runPlayer(dir, {"/Autoexit", "/folder", dir.str("photos")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(shownNames(readTrace(dir / "trace.jsonl")),
              (std::vector<std::string>{"one.jpg", "two.bmp"}));
}

// A scrambled picture is opened with the password stored in the show, and no problem event may
// appear.
TEST(OrvaneProgram, OpensScrambledImagesWithTheShowsPassword) {
    TempDir dir;
    const std::string plain = copyTestPicture(dir, "large.jpg", "secret.jpg");
    quillet::CScrambler scrambler;
    // Scrambled with the password "Sesame", the same password the show is given below.
    ASSERT_TRUE(scrambler.scrambleFile(plain, "Sesame", "nonpublic"));
    const std::string scrambled = scrambler.outputPath();
    ASSERT_NE(scrambled.find(".XGP"), std::string::npos) << scrambled;
    // With the plain picture gone, the only copy left to show is the scrambled file.
    fs::remove(plain);
    writeShow(dir / "show.ini", {{scrambled}}, timerAndAutoExit, "Sesame");
    // The upper-case dash form of /view must work the same way.
    const auto result = runPlayer(dir, {"-VIEW", dir.str("show.ini")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto events = readTrace(dir / "trace.jsonl");
    EXPECT_EQ(shownNames(events),
              (std::vector<std::string>{fs::path(scrambled).filename().string()}));
    for (const auto& e : events)
        EXPECT_NE(e["event"], "problem") << e.dump();
}

// A picture scrambled under another password is reported with the player's own wrong-password
// text, and the next entry is still shown.
TEST(OrvaneProgram, AWrongPasswordIsReportedAndTheShowGoesOn) {
    TempDir dir;
    const std::string plain = copyTestPicture(dir, "large.jpg", "secret.jpg");
    quillet::CScrambler scrambler;
    ASSERT_TRUE(scrambler.scrambleFile(plain, "Sesame", "nonpublic"));
    const std::string other = copyTestPicture(dir, "quarters.bmp", "open.bmp");
    writeShow(dir / "show.ini", {{scrambler.outputPath()}, {other}}, timerAndAutoExit, "Wrong");
    const auto result = runPlayer(dir, {"/view", dir.str("show.ini")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto events = readTrace(dir / "trace.jsonl");
    // Both entries count as shown, the scrambled one included, even though its password was wrong.
    EXPECT_EQ(shownNames(events).size(), 2u);
    bool reported = false;
    for (const auto& e : events)
        reported |= e["event"] == "problem" && e["what"] == text(kWrongPassword);
    EXPECT_TRUE(reported);
}

// An input that cannot be presented exits with 1; an option the player does not know exits with 2.
TEST(OrvaneProgram, RefusesWhatItCannotPresent) {
    TempDir dir;
    // An ini with an [Orvane] section that holds only an Internet key counts as no show.
    testing_support::writeFile(dir / "other.ini", "[Orvane]\nInternet=http://elsewhere.example\n");
    EXPECT_EQ(runPlayer(dir, {"/view", dir.str("other.ini")}).exitCode, 1);
    EXPECT_EQ(runPlayer(dir, {"/bogus"}).exitCode, 1); // "/bogus" is a path that is no show
    EXPECT_EQ(runPlayer(dir, {"-x"}).exitCode, 2);
}

// Pictures fill the canvas both ways keeping their shape; with the player's own setting they
// keep their own size (and are only reduced to fit).
TEST(OrvaneProgram, PicturesAreFittedBothWaysOrShownAtTheirOwnSize) {
    for (const bool ownSize : {false, true}) {
        SCOPED_TRACE(ownSize ? "own size" : "fitted");
        TempDir dir;
        // Set before the player starts; asserted, because a failed setting would make the ownSize
        // checks meaningless.
        ASSERT_TRUE(rememberPicturesAtOwnSize(ownSize));
        const std::string small = copyTestPicture(dir, "quarters.jpg", "small.jpg"); // 48 x 32
        const std::string large = copyTestPicture(dir, "large.jpg", "large.jpg");    // 1600 x 1200
        writeShow(dir / "show.ini", {{small}, {large}}, [](quillet::ShowSettings& s) {
            timerAndAutoExit(s);
            // The window size is set to 800 by 600, but only canvasWidth and canvasHeight from the
            // trace are used below.
            s.width = 800;
            s.height = 600;
        });
        const auto result = runPlayer(dir, {"/view", dir.str("show.ini")});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::vector<nlohmann::json> drawn;
        for (const auto& e : readTrace(dir / "trace.jsonl"))
            if (e["event"] == "drawn") drawn.push_back(e);
        // One drawn event per picture; index 0 is the small one and index 1 the large one.
        ASSERT_EQ(drawn.size(), 2u);
        for (const auto& e : drawn) {
            const int w = e["width"], h = e["height"], cw = e["canvasWidth"],
                      ch = e["canvasHeight"];
            EXPECT_EQ(e["ownSize"], ownSize);
            EXPECT_LE(w, cw);
            EXPECT_LE(h, ch);
            const bool small = e["index"] == 0;
            // Only the small picture keeps its size here; the large one is still reduced, because
            // 1600 by 1200 cannot fit.
            if (ownSize && small) {
                EXPECT_EQ(w, 48);
                EXPECT_EQ(h, 32);
            } else {
                // One side meets the canvas; the other keeps the picture's shape.
                EXPECT_TRUE(std::abs(w - cw) <= 1 || std::abs(h - ch) <= 1) << e.dump();
                // If the canvas were 800 by 600, the small picture would fill it to about 800 by
                // 533, giving a ratio of 1.50. The one-pixel slack above and the 0.02 tolerance
                // here allow for rounding.
                const double shape = small ? 48.0 / 32.0 : 1600.0 / 1200.0;
                EXPECT_NEAR(static_cast<double>(w) / h, shape, 0.02) << e.dump();
            }
        }
    }
}

TEST(OrvaneProgram, CarriesItsFileVersion) {
    // The version text is compared exactly, separators included.
    EXPECT_EQ(platform::pe::readProgramFileVersion(kPlayer), "3, 20, 0, 0");
}

} // namespace
} // namespace orvane
