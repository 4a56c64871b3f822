// The image properties dialog's data: info text markers both ways, the name relative to the
// show's folder, the sound check and its triggers, the sound class.
#include "editor/doc/ImageProperties.h"
#include "editor/res/Strings.h"
#include "platform/ui/Prompter.h"

#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace quillet;
using platform::Answer;
using platform::ScriptedPrompter;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// Uppercase <BR> stays visible and gains a newline after it. Lowercase <br> becomes a bare
// newline. Any other casing, such as <Br>, is plain text, and empty input stays empty. Example:
// "a<br><BR>b" becomes "a" + "\n" + "<BR>\n" + "b".
TEST(ImageProperties, InfoTextOpensWithVisibleAndPlainMarkers) {
    struct Case {
        const char* stored;
        const char* edited;
    };
    const Case cases[] = {
        {"one<BR>two", "one<BR>\ntwo"},
        {"one<br>two", "one\ntwo"},
        {"<BR><BR>", "<BR>\n<BR>\n"},
        {"a<br><BR>b", "a\n<BR>\nb"},
        {"no marker", "no marker"},
        {"mixed <Br> stays", "mixed <Br> stays"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(infoTextForEditing(c.stored), c.edited) << c.stored;
}

// A break right after a visible <BR> is absorbed into that marker. Every other break (\n, \r\n or
// a lone \r) becomes the chosen marker: <br> with the box off, <BR> with it on. A trailing break
// is stored as a marker too, so "end\n" gives "end<br>".
TEST(ImageProperties, InfoTextIsStoredWithTheChosenMarker) {
    struct Case {
        const char* edited;
        bool box;
        const char* stored;
    };
    const Case cases[] = {
        {"one<BR>\ntwo", false, "one<BR>two"},
        {"one<BR>\r\ntwo", false, "one<BR>two"},
        {"one\ntwo", false, "one<br>two"},
        {"one\ntwo", true, "one<BR>two"},
        {"one\r\ntwo", true, "one<BR>two"},
        {"one\rtwo", false, "one<br>two"},
        {"one<BR>two", false, "one<BR>two"},
        // The break that follows a visible marker belongs to it; a further empty line is kept.
        {"one<BR>\n\ntwo", false, "one<BR><br>two"},
        {"one<BR>\r\n\r\ntwo", true, "one<BR><BR>two"},
        {"end\n", false, "end<br>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(infoTextForStoring(c.edited, c.box), c.stored) << c.edited << " box " << c.box;
}

// OK without a change stores the text as it was (the box off), whatever markers it mixes.
TEST(ImageProperties, UnchangedTextRoundTrips) {
    // Editing then storing with the box off must return the exact bytes. Each <BR> keeps its
    // newline, which storing absorbs again, and each <br> became a bare newline, which storing
    // turns back into <br>. Example: "x<br><br>y<BR>" edits to "x\n\ny<BR>\n" and stores back
    // unchanged.
    for (const char* stored :
         {"one<BR>two", "one<br>two", "a<BR><br><BR>b", "x<br><br>y<BR>", "<BR>", "<br>"})
        EXPECT_EQ(infoTextForStoring(infoTextForEditing(stored), false), stored) << stored;
}

// The folder prefix and its separator are removed only when the path lies inside the folder. A
// trailing separator on the folder makes no difference, and "/shows" does not count as inside
// "/show". Backslash paths match the folder regardless of case, and the rest of the path keeps its
// own case.
TEST(ImageProperties, TheNameIsRelativeToTheFolderWhenInside) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    const Case cases[] = {
        {"/show/img/a.jpg", "/show", "img/a.jpg"},
        {"/show/img/a.jpg", "/show/", "img/a.jpg"},
        {"/shows/a.jpg", "/show", "/shows/a.jpg"},
        {"/other/a.jpg", "/show", "/other/a.jpg"},
        {"C:\\Show\\img\\a.jpg", "c:\\show", "img\\a.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nameInFolder(c.path, c.folder), c.name) << c.path;
}

// Opening maps sound class 'B' to 1 and '\0' to 0, puts the info text in edit form and passes the
// password through. On OK, class 0 is stored as 'A' and newlines become <br>. The cleared sound
// needs no prompter answer, and the last two entry values, 3 and 4, come from the original entry.
TEST(ImageProperties, OpeningAndOkCarryTheEntry) {
    const CShowItem entry("/show/img/a.jpg", "one<BR>two", "/show/s.wav", 'B', 3, 4);
    ImagePropertiesData data = openImageProperties(entry, "/show/img/a.jpg", "/show", "pw");
    EXPECT_EQ(data.name, "img/a.jpg");
    EXPECT_EQ(data.infoText, "one<BR>\ntwo");
    EXPECT_EQ(data.soundClass, 1);
    EXPECT_FALSE(data.breakMarker);
    EXPECT_EQ(data.password, "pw");

    const CShowItem classless("/show/a.jpg", "", "", '\0', 0, 0);
    EXPECT_EQ(openImageProperties(classless, "/show/a.jpg", "/show", "").soundClass, 0);

    ScriptedPrompter prompter;
    SoundCheck check;
    data.sound.clear();
    data.infoText = "first\nsecond";
    data.soundClass = 0;
    const CShowItem stored = imagePropertiesOk(data, check, prompter, entry);
    EXPECT_EQ(stored, CShowItem("/show/img/a.jpg", "first<br>second", "", 'A', 3, 4));
}

// One sound lies inside the show folder and one outside it, and projectFolder points at the show
// folder. The shared check member is for tests that rely on its state across calls.
class SoundCheckTest : public ::testing::Test {
protected:
    SoundCheckTest() {
        writeFile(dir / "show/in.wav", "in");
        writeFile(dir / "elsewhere/out.wav", "out");
        data.projectFolder = dir.str("show");
    }
    testing_support::TempDir dir;
    ImagePropertiesData data;
    SoundCheck check;
};

TEST_F(SoundCheckTest, TheSoundStaysInsideTheShowFolder) {
    struct Case {
        const char* what;
        std::string sound;
        std::vector<Answer> answers;
        std::string after;
        std::size_t events;
    };
    // Inside: nothing is asked. Outside: one question; Yes copies the file into the show folder
    // under the same name, No clears it. Missing: one message, then cleared. Empty: nothing.
    // AfterBrowse returns true in every case.
    const Case cases[] = {
        {"inside: unchanged", dir.str("show/in.wav"), {}, dir.str("show/in.wav"), 0},
        {"outside, Yes: the copy",
         dir.str("elsewhere/out.wav"),
         {Answer::Yes},
         dir.str("show/out.wav"),
         1},
        {"outside, No: dropped", dir.str("elsewhere/out.wav"), {Answer::No}, "", 1},
        {"missing: reported and dropped", dir.str("show/gone.wav"), {}, "", 1},
        {"empty: nothing", "", {}, "", 0},
    };
    for (const Case& c : cases) {
        // The copy from an earlier case is removed so the Yes case must create it again. A fresh
        // SoundCheck keeps the cases independent.
        fs::remove(dir / "show/out.wav");
        SoundCheck fresh;
        ScriptedPrompter prompter(c.answers);
        data.sound = c.sound;
        EXPECT_TRUE(fresh.run(data, prompter, SoundCheckTrigger::AfterBrowse)) << c.what;
        EXPECT_EQ(data.sound, c.after) << c.what;
        EXPECT_EQ(prompter.events().size(), c.events) << c.what;
    }
}

// Under FocusLost, a check runs only when the value differs from the last checked one, and false
// means nothing was checked. The first run asks and clears the value. The second sees "" unchanged
// and returns false. The third checks an inside file without any event.
TEST_F(SoundCheckTest, AFocusLossChecksOnlyWhatChanged) {
    ScriptedPrompter prompter({Answer::No});
    data.sound = dir.str("elsewhere/out.wav");
    EXPECT_TRUE(check.run(data, prompter, SoundCheckTrigger::FocusLost));
    EXPECT_EQ(data.sound, "");
    // The message box took the focus; the edit loses it again with the checked value.
    EXPECT_FALSE(check.run(data, prompter, SoundCheckTrigger::FocusLost));
    data.sound = dir.str("show/in.wav");
    EXPECT_TRUE(check.run(data, prompter, SoundCheckTrigger::FocusLost));
    EXPECT_EQ(prompter.events().size(), 1u);
    // OK always checks.
    EXPECT_TRUE(check.run(data, prompter, SoundCheckTrigger::Ok));
}

// A prompter whose message box loses the edit's focus, as a real one does: the window calls the
// check again from inside the first one.
class ReenteringPrompter : public ScriptedPrompter {
public:
    // Scripted with a single Yes, so only the outer question gets an answer.
    ReenteringPrompter(SoundCheck& check, ImagePropertiesData& data)
        : ScriptedPrompter({Answer::Yes}), check_(check), data_(data) {}
    // Before answering, it runs the check again as a focus loss would and records what that nested
    // run returned.
    Answer askYesNo(std::string_view text, std::string_view caption) override {
        reentered = check_.run(data_, *this, SoundCheckTrigger::FocusLost);
        return ScriptedPrompter::askYesNo(text, caption);
    }
    void showMessage(std::string_view text, platform::MessageKind kind,
                     std::string_view caption) override {
        // The || keeps the flag once set and skips any further nested run after one has reported
        // true.
        reentered = reentered || check_.run(data_, *this, SoundCheckTrigger::FocusLost);
        ScriptedPrompter::showMessage(text, kind, caption);
    }
    // True if any nested run reported that it checked.
    bool reentered = false;

private:
    SoundCheck& check_;
    ImagePropertiesData& data_;
};

// The nested runs must return false while the outer one is running. Exactly one question is asked,
// the copy lands in the show folder, and running() is false afterwards. With the Ok trigger and a
// missing file, the one message names the file and the nested run is refused again.
TEST_F(SoundCheckTest, AMessageBoxDoesNotStartTheCheckAgain) {
    ReenteringPrompter prompter(check, data);
    data.sound = dir.str("elsewhere/out.wav");
    EXPECT_TRUE(check.run(data, prompter, SoundCheckTrigger::FocusLost));
    EXPECT_FALSE(prompter.reentered);
    EXPECT_EQ(prompter.questionCount(), 1u);
    EXPECT_EQ(data.sound, dir.str("show/out.wav"));
    EXPECT_FALSE(check.running());

    data.sound = dir.str("show/gone.wav");
    EXPECT_TRUE(check.run(data, prompter, SoundCheckTrigger::Ok));
    EXPECT_FALSE(prompter.reentered);
    EXPECT_EQ(prompter.messageCount(), 1u);
    EXPECT_EQ(prompter.events().back().text, textWith(kFileDoesNotExist, dir.str("show/gone.wav")));
}

TEST(ImageProperties, BrowseStartsInTheShowFolder) {
    EXPECT_EQ(soundBrowseStart("/show"), "/show/*");
    EXPECT_EQ(soundBrowseStart("/show/"), "/show/*");
}

} // namespace
