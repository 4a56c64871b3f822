// The player on shows as they come from elsewhere: names in another encoding, pictures that
// are all missing or broken, special and huge files where pictures, fonts and shows are
// expected. Each show is played offscreen with --trace in a temporary folder.
#include "player/res/Strings.h"
#include "tests/player/PlayerRuns.h"
#include "tests/player/ShowFixtures.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing_fixtures::copyTestPicture;
using testing_fixtures::quickShow;
using testing_fixtures::readTrace;
using testing_fixtures::runPlayer;
using testing_fixtures::shownNames;
using testing_fixtures::writeShow;
using testing_support::TempDir;

// The same quick show with showError set, so the player also reports problems such as a truncated
// picture or a refused sub-show.
void quickShowWithErrors(quillet::ShowSettings& s) {
    quickShow(s);
    s.showError = 1;
}

// The trace's last event, which must be the exit.
nlohmann::json exitEvent(const std::vector<nlohmann::json>& events) {
    // An empty trace gives an empty object instead of calling back() on an empty vector.
    return events.empty() ? nlohmann::json::object() : events.back();
}

// Collects the "what" text of each event whose kind is "problem", in trace order.
std::vector<std::string> problems(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> what;
    for (const auto& e : events)
        if (e["event"] == "problem") what.push_back(e["what"].get<std::string>());
    return what;
}

bool contains(const std::vector<std::string>& texts, const std::string& wanted) {
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

void replaceInFile(const fs::path& path, const std::string& from, const std::string& to) {
    std::string bytes = testing_support::readFile(path);
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not matched again.
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at))
        bytes.replace(at, from.size(), to), at += to.size();
    testing_support::writeFile(path, bytes);
}

TEST(OrvaneHostileShows, ANameInAnotherEncodingDoesNotCutTheShowOff) {
    TempDir dir;
    const std::string a = copyTestPicture(dir, "quarters.jpg", "a.jpg");
    const std::string b = copyTestPicture(dir, "quarters.png", "b_cafX.jpg");
    const std::string c = copyTestPicture(dir, "quarters.gif", "c.gif");
    const std::string d = copyTestPicture(dir, "quarters.bmp", "d.bmp");
    // The show is first written with the plain name b_cafX.jpg; then both the file and its line in
    // show.ini are switched to the Latin-1 byte \xE9, so the show holds a name that is not valid
    // UTF-8.
    writeShow(dir / "show.ini", {{a}, {b}, {c}, {d}}, quickShow);
    // A Latin-1 byte in the name on disk and in the show, as a Windows-made show has it.
    const std::string latin1 = "b_caf\xE9.jpg";
    // A path built from a std::string passes the raw byte to the file system as it stands.
    fs::rename(b, dir / latin1);
    replaceInFile(dir / "show.ini", "b_cafX.jpg", latin1);

    const auto result = runPlayer(dir, {"/view", dir.str("show.ini")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto events = readTrace(dir / "trace.jsonl");
    // The trace writes the byte by its Latin-1 reading.
    EXPECT_EQ(shownNames(events),
              (std::vector<std::string>{"a.jpg", "b_caf\xC3\xA9.jpg", "c.gif", "d.bmp"}));
    // No problem events means the odd name was neither reported nor made the show end early.
    EXPECT_TRUE(problems(events).empty());
}

TEST(OrvaneHostileShows, NamesThatDifferInCaseFromTheFilesAllPlay) {
    TempDir dir;
    std::vector<testing_fixtures::EntrySpec> entries;
    for (const char* name : {"one.jpg", "two.jpg", "three.jpg"})
        entries.push_back({copyTestPicture(dir, "quarters.jpg", name)});
    writeShow(dir / "show.ini", entries, quickShow);
    // The show lists lower-case .jpg names while the files end in .JPG, so each file must be found
    // whatever its case; the trace names them as they are on disk.
    for (const char* name : {"one", "two", "three"})
        fs::rename(dir / (std::string(name) + ".jpg"), dir / (std::string(name) + ".JPG"));
    const auto result = runPlayer(dir, {"/view", dir.str("show.ini")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(shownNames(readTrace(dir / "trace.jsonl")),
              (std::vector<std::string>{"one.JPG", "two.JPG", "three.JPG"}));
}

TEST(OrvaneHostileShows, AShowWhosePicturesAreAllMissingFailsWithAMessage) {
    // Runs once without and once with showError; both must end the same way, with exit code 1.
    for (auto settings : {quickShow, quickShowWithErrors}) {
        TempDir dir;
        const std::string a = copyTestPicture(dir, "quarters.jpg", "a.jpg");
        const std::string b = copyTestPicture(dir, "quarters.jpg", "b.jpg");
        writeShow(dir / "show.ini", {{a}, {b}}, settings);
        fs::remove(a);
        fs::remove(b);
        const auto result = runPlayer(dir, {"/view", dir.str("show.ini")});
        EXPECT_EQ(result.exitCode, 1) << result.err;
        // The expected text names a, the first entry; the same text must appear in stderr and be
        // the exit event's reason.
        const std::string message = textWith(kNoPictureFound, {a});
        EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
        const auto last = exitEvent(readTrace(dir / "trace.jsonl"));
        EXPECT_EQ(last["event"], "exit");
        EXPECT_EQ(last["code"], 1);
        EXPECT_EQ(last["reason"], message);
    }
}

TEST(OrvaneHostileShows, APictureThatCannotBeDecodedIsPassedOverWithoutShowErrors) {
    TempDir dir;
    const std::string a = copyTestPicture(dir, "quarters.jpg", "a.jpg");
    const std::string broken = dir.str("broken.jpg");
    // The file starts with the JPEG start-of-image bytes but holds no picture data, so it looks
    // like a JPEG until decoding fails.
    testing_support::writeFile(broken, "\xFF\xD8\xFF this is no picture");
    const std::string c = copyTestPicture(dir, "quarters.png", "c.png");
    writeShow(dir / "show.ini", {{a}, {broken}, {c}}, quickShow);
    const auto result = runPlayer(dir, {"/view", dir.str("show.ini")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto events = readTrace(dir / "trace.jsonl");
    EXPECT_EQ(shownNames(events), (std::vector<std::string>{"a.jpg", "c.png"}));
    // Without showError the broken file is passed over without a word, and the show still reaches
    // its normal end.
    EXPECT_EQ(exitEvent(events)["reason"], "end of show");
}

TEST(OrvaneHostileShows, ShowErrorsReportsATruncatedPictureAndARefusedSubShow) {
    TempDir dir;
    const std::string whole = copyTestPicture(dir, "large.jpg", "whole.jpg");
    const std::string bytes = testing_support::readFile(whole);
    const std::string cut = dir.str("cut.jpg");
    // Only the first half of large.jpg is kept, so the picture's data ends early.
    testing_support::writeFile(cut, bytes.substr(0, bytes.size() / 2));
    // A sub-show that contains itself is refused; with "Show Errors" it says so on screen.
    writeShow(dir / "loop.ini", {{dir.str("loop.ini")}}, quickShow);
    writeShow(dir / "show.ini", {{cut}, {dir.str("loop.ini")}, {whole}}, quickShowWithErrors);
    const auto result = runPlayer(dir, {"/view", dir.str("show.ini")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto events = readTrace(dir / "trace.jsonl");
    // The cut picture and the refused sub-show still appear among the shown names, while each
    // leaves its own problem event.
    EXPECT_EQ(shownNames(events), (std::vector<std::string>{"cut.jpg", "loop.ini", "whole.jpg"}));
    const auto what = problems(events);
    EXPECT_TRUE(contains(what, textWith(kPictureIncomplete, {cut})));
    EXPECT_TRUE(contains(what, textWith(kSubShowContainsItself, {dir.str("loop.ini")})));
}

// One refused-show case: a label, a function that makes dir/"show" in one form, and the message id
// expected in stderr.
struct RefusedShowCase {
    const char* name;
    void (*make)(const TempDir& dir); // makes dir/"show"
    StringId message;
};

TEST(OrvaneHostileShows, AShowThatIsNoRegularFileOrTooLargeIsReportedAsSuch) {
    // Each maker leaves "show" as a different kind of thing: absent, a folder, a FIFO, a symlink
    // to the /dev/null device, or a sparse file over the size limit.
    const RefusedShowCase cases[] = {
        {"missing", [](const TempDir&) {}, kShowFileMissing},
        {"folder", [](const TempDir& dir) { fs::create_directories(dir / "show"); }, kShowIsFolder},
        {"pipe", [](const TempDir& dir) { ASSERT_EQ(::mkfifo(dir.str("show").c_str(), 0600), 0); },
         kShowIsPipe},
        {"device", [](const TempDir& dir) { fs::create_symlink("/dev/null", dir / "show"); },
         kShowIsDevice},
        {"too large",
         [](const TempDir& dir) {
             // A real header comes first, so only the size can be the reason the file is refused.
             testing_support::writeFile(dir / "show", "[Orvane]\r\n");
             // 70u << 20 is 70 MiB; the expected message carries this size and 64 MiB (64u << 20)
             // as its other values.
             fs::resize_file(dir / "show", 70u << 20); // sparse
         },
         kShowTooLarge},
    };
    for (const RefusedShowCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir);
        const auto result = runPlayer(dir, {"/view", dir.str("show")});
        EXPECT_EQ(result.exitCode, 1) << result.err;
        // The message begins with the text before its first placeholder's value.
        const std::string expected =
            c.message == kShowTooLarge
                ? textWith(kShowTooLarge,
                           {dir.str("show"), std::to_string(70u << 20), std::to_string(64u << 20)})
                : textWith(c.message, {dir.str("show")});
        // Only a find, not an equality test: stderr may hold more text around the message.
        EXPECT_NE(result.err.find(expected), std::string::npos) << result.err;
    }
}

// The splash image of the next show written (the settings hook takes no capture).
std::string gSplash;

// In each case a special file sits where the player reads a splash image or the info font. Every
// show also lists an 8 GiB sparse picture first, so a.jpg must be the only picture shown.
TEST(OrvaneHostileShows, SpecialAndHugeFilesNeitherHangNorAbort) {
    struct Case {
        const char* name;
        std::string (*make)(const TempDir& dir); // returns the splash image, if any
    };
    const Case cases[] = {
        {"splash image /dev/zero", [](const TempDir&) { return std::string("/dev/zero"); }},
        {"splash image a pipe",
         [](const TempDir& dir) {
             // A FIFO with no writer: a blocking open for reading on it would wait forever, so the
             // run shows the player does not hang on it.
             EXPECT_EQ(::mkfifo(dir.str("splash.jpg").c_str(), 0600), 0);
             return dir.str("splash.jpg");
         }},
        {"a pipe as the info font",
         [](const TempDir& dir) {
             // The FIFO takes the name Arial.NFNT because the show's info font is set to "Arial",
             // so the font lookup meets a pipe.
             EXPECT_EQ(::mkfifo(dir.str("Arial.NFNT").c_str(), 0600), 0);
             return std::string();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // gSplash must hold this case's image before writeShow runs, because the captureless
        // settings lambda reads it from there.
        gSplash = c.make(dir);
        const std::string a = copyTestPicture(dir, "quarters.jpg", "a.jpg");
        // A sparse 8 GB picture: refused by its size, never read.
        const std::string huge = dir.str("huge.jpg");
        testing_support::writeFile(huge, testing_support::readFile(a));
        // 8ull << 30 is 8 GiB; resize_file extends the file without writing data, so it takes
        // little disk yet reports a huge size.
        fs::resize_file(huge, 8ull << 30);
        writeShow(dir / "show.ini", {{huge}, {a}}, [](quillet::ShowSettings& s) {
            quickShow(s);
            s.infoFontName = "Arial";
            // The font case returns an empty string, so its show has userSplash 0 and no splash
            // image.
            s.userSplash = gSplash.empty() ? 0 : 1;
            s.userSplashImage = gSplash;
        });
        const auto result = runPlayer(dir, {"/view", dir.str("show.ini")});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const auto events = readTrace(dir / "trace.jsonl");
        // huge.jpg is missing from the shown names, so it was passed over, not played.
        EXPECT_EQ(shownNames(events), (std::vector<std::string>{"a.jpg"}));
        // The trace must still end in an exit event, so no special file stopped the run short.
        EXPECT_EQ(exitEvent(events)["event"], "exit");
    }
}

} // namespace
} // namespace orvane
