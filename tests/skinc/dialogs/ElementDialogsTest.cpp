// The element dialogs' rules over their plain data: picks, OK checks and the store into the
// project with its file rule.
#include "skinc/dialogs/ElementDialogs.h"
#include "skinc/dialogs/FieldInput.h"
#include "skinc/res/Strings.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace tessel;
using platform::ScriptedPrompter;
using testing_support::TempDir;
using testing_support::writeFile;

// A right-bottom pick stores a negative coordinate as its distance from the edge, so -50 becomes
// 50. A zero or positive coordinate leaves that distance at the default 5: the pick {-50, 10}
// changes only x2.
TEST(CanvasDialog, RightBottomPickTakesOnlyNegativeValuesAsDistances) {
    struct Case {
        SkinPoint pick;
        SkinRect expected;
    } cases[] = {
        {{-50, -20}, {5, 5, 50, 20}},
        {{10, 10}, {5, 5, 5, 5}},
        {{-50, 10}, {5, 5, 50, 5}},
        {{10, -160}, {5, 5, 5, 160}},
    };
    for (const Case& c : cases) {
        CanvasData data = openCanvas(CSkinProject{});
        pickCanvasRightBottom(data, c.pick);
        EXPECT_EQ(data.distances.x2, c.expected.x2) << c.pick.x << ", " << c.pick.y;
        EXPECT_EQ(data.distances.y2, c.expected.y2) << c.pick.x << ", " << c.pick.y;
    }
    // The left-top pick stores both coordinates as they are.
    CanvasData data = openCanvas(CSkinProject{});
    pickCanvasLeftTop(data, {20, 30});
    EXPECT_EQ(data.distances.x1, 20);
    EXPECT_EQ(data.distances.y1, 30);
}

// With x1 500 and x2 -100 the bar is 40 wide (checked below). That is under 50, so OK is refused.
// At x2 -60 it is wider but still under 100, so it warns and closes. An x1 counted from the right
// with an x2 counted from the left, or an x2 left of x1, is refused as crossed. A bar switched off
// closes without any check.
TEST(StatusBarDialog, WidthChecksOnOk) {
    struct Case {
        bool on;
        int x1;
        int x2;
        bool closes;
        std::string_view message;
    } cases[] = {
        {true, 500, -100, false, text(kStatusBarBelow50)},
        {true, 500, -60, true, text(kStatusBarBelow100)},
        {true, -100, 200, false, text(kStatusBarCrossedEdges)},
        {true, 300, 100, false, text(kStatusBarCrossedEdges)},
        {true, 5, 300, true, ""},
        {true, -300, -100, true, ""},
        {false, -100, 200, true, ""},
    };
    for (const Case& c : cases) {
        ScriptedPrompter prompter;
        const AreaData data{c.on, {c.x1, -25, c.x2, -10}};
        EXPECT_EQ(statusBarOk(data, prompter), c.closes) << c.x1 << " to " << c.x2;
        // The first message, if any, must match. An empty expectation means no message at all.
        EXPECT_EQ(prompter.events().empty() ? "" : prompter.events()[0].text, c.message)
            << c.x1 << " to " << c.x2;
    }
    // The width of the same 500 and -100 bar refused above.
    EXPECT_EQ(statusBarWidth({500, 0, -100, 0}), 40);
    // When the bar is switched off, its edit fields are disabled.
    EXPECT_FALSE(statusBarEditsEnabled({false, {}}));
}

// Unlike the canvas, the status bar stores picked corners unchanged, signs included.
TEST(StatusBarDialog, CornersTakeThePickedValuesAsTheyAre) {
    AreaData data = openStatusBar(CSkinProject{});
    pickAreaLeftTop(data, {10, -30});
    pickAreaRightBottom(data, {-50, -20});
    EXPECT_EQ(data.rect.x1, 10);
    EXPECT_EQ(data.rect.y1, -30);
    EXPECT_EQ(data.rect.x2, -50);
    EXPECT_EQ(data.rect.y2, -20);
}

// readIntField trims spaces and takes a leading plus. A whole number outside the field's range
// gives the range message with its bounds, even past the int limits. Any other character, even
// after overflowing digits, gives the not-a-number message.
TEST(FieldInput, NumbersWithinTheFieldsRange) {
    const std::string notANumber(text(kIntegerExpected));
    // Builds the out-of-range message with the two bounds, as the reader fills them.
    auto between = [](const char* low, const char* high) {
        return textWith(kIntegerOutOfRange, {low, high});
    };
    struct Case {
        const char* text;
        IntRange range;
        std::optional<int> value;
        std::string message;
    } cases[] = {
        {"-635", kXRange, -635, ""},
        {" 42 ", kXRange, 42, ""},
        {"+7", kYRange, 7, ""},
        {"636", kXRange, std::nullopt, between("-635", "635")},
        {"161", kCanvasYRange, std::nullopt, between("0", "160")},
        {"-1", kCanvasXRange, std::nullopt, between("0", "300")},
        {"", kXRange, std::nullopt, notANumber},
        {"12px", kXRange, std::nullopt, notANumber},
        {"----", kXRange, std::nullopt, notANumber},
        // Whole numbers beyond what any field holds are out of the range, not "not a number".
        {"9999999999", kXRange, std::nullopt, between("-635", "635")},
        {"-9999999999", kCanvasXRange, std::nullopt, between("0", "300")},
        {"99999999999999999999999", kAnyInt, std::nullopt, between("-2147483648", "2147483647")},
        {"9999999999px", kXRange, std::nullopt, notANumber},
    };
    for (const Case& c : cases) {
        const FieldRead read = readIntField(c.text, c.range);
        EXPECT_EQ(read.value, c.value) << c.text;
        EXPECT_EQ(read.message, c.message) << c.text;
    }
}

namespace {

// A temporary tree with skin and pics folders, where skin is the project folder. Pictures outside
// skin stand for files the user picks from elsewhere.
struct ProjectFolder {
    ProjectFolder() {
        std::filesystem::create_directories(dir / "skin");
        std::filesystem::create_directories(dir / "pics");
        project.folder = (dir / "skin").string();
    }
    // Writes a small file at the relative path and returns its full path, to be used as a chosen
    // image.
    std::string file(const std::string& relative) {
        writeFile(dir / relative, "bytes of " + relative);
        return (dir / relative).string();
    }
    TempDir dir;
    CSkinProject project;
};

} // namespace

// From an idle image ending in _I, completion looks beside it for the same stem with _d and _f.
// Case is ignored in both the suffix and the stem, so STAR_F.BMP is found for the over state.
TEST(ButtonDialog, ChoosingStarIdleFillsTheOtherStatesFoundWithoutRegardToCase) {
    ProjectFolder f;
    const std::string idle = f.file("pics/star_I.BMP");
    const std::string down = f.file("pics/star_d.bmp");
    const std::string over = f.file("pics/STAR_F.BMP");
    ButtonData data = openButton(f.project, 3);
    data.idle = idle;
    completeButtonNames(data);
    EXPECT_EQ(data.idle, idle);
    EXPECT_EQ(data.down, down);
    EXPECT_EQ(data.over, over);
}

// Completion fills only empty fields, so a set over path is kept.
TEST(ButtonDialog, CompletionKeepsFilledFieldsAndNeedsTheSuffixAfterTheFirstCharacter) {
    ProjectFolder f;
    f.file("pics/star_d.bmp");
    f.file("pics/star_f.bmp");
    f.file("pics/_d.bmp");
    ButtonData data;
    data.idle = f.file("pics/star_i.bmp");
    data.over = "/kept/over.bmp";
    completeButtonNames(data);
    EXPECT_EQ(data.over, "/kept/over.bmp");
    EXPECT_EQ(data.down, (f.dir / "pics/star_d.bmp").string());

    // A name that is only the suffix has no stem, so nothing is completed even though _d.bmp
    // exists.
    ButtonData bare;
    bare.idle = f.file("pics/_i.bmp");
    completeButtonNames(bare);
    EXPECT_EQ(bare.down, "");

    // No sibling files means both fields stay empty.
    ButtonData missing;
    missing.idle = f.file("pics/moon_i.bmp");
    completeButtonNames(missing);
    EXPECT_EQ(missing.down, "");
    EXPECT_EQ(missing.over, "");
}

// OK switches the button to its own design (1) and stores the position. A chosen file outside the
// project folder is copied in, and only its name is kept. A file already in the project folder
// keeps just its name. The idle path was not chosen in the dialog, so it stays as written.
TEST(ButtonDialog, OkStoresOwnDesignAndCopiesChosenFilesIn) {
    ProjectFolder f;
    f.project.buttons[2].idleImage = "/hand/written/idle.bmp"; // never chosen again: stays
    ButtonData data = openButton(f.project, 2);
    data.left = -120;
    data.top = -40;
    data.over = f.file("pics/stop_f.bmp");
    data.down = f.file("skin/stop_d.bmp");
    ScriptedPrompter prompter;
    storeButton(data, f.project, 2, prompter);
    const CSkinButton& b = f.project.buttons[2];
    EXPECT_EQ(b.design, 1);
    EXPECT_EQ(b.left, -120);
    EXPECT_EQ(b.top, -40);
    EXPECT_EQ(b.idleImage, "/hand/written/idle.bmp");
    EXPECT_EQ(b.overImage, "stop_f.bmp");
    EXPECT_TRUE(std::filesystem::exists(f.dir / "skin/stop_f.bmp"));
    EXPECT_EQ(b.downImage, "stop_d.bmp");
    EXPECT_TRUE(f.project.modified);
    EXPECT_EQ(prompter.events().size(), 0u);
}

// When the chosen file cannot be copied, the old background name stays and one message names the
// file.
TEST(ElementStore, AFileThatCannotBeCopiedKeepsThePreviousReferenceAndSaysSo) {
    ProjectFolder f;
    f.project.backgroundFile = "old.bmp";
    ScriptedPrompter prompter;
    storeBackground({(f.dir / "pics/gone.bmp").string()}, f.project, prompter);
    EXPECT_EQ(f.project.backgroundFile, "old.bmp");
    ASSERT_EQ(prompter.messageCount(), 1u);
    EXPECT_NE(prompter.events()[0].text.find("gone.bmp"), std::string::npos);
}

// backgroundOk only checks that a path is given. The second path does not exist and is still
// accepted.
TEST(BackgroundDialog, OkNeedsAFile) {
    ScriptedPrompter prompter;
    EXPECT_FALSE(backgroundOk({""}, prompter));
    ASSERT_EQ(prompter.messageCount(), 1u);
    EXPECT_EQ(prompter.events()[0].text, text(kSpecifyImageFirst));
    EXPECT_TRUE(backgroundOk({"/p/back.bmp"}, prompter));
}

// Both speaker buttons are edited through one SpeakerData: the on button opens at the off button's
// position, and the position and design written back apply to both. Each button keeps its own
// images, so only the on button gets on_i.bmp.
TEST(SpeakerDialog, BothButtonsShareOnePositionAndDesign) {
    ProjectFolder f;
    SpeakerData data = openSpeakers(f.project);
    EXPECT_EQ(data.design, 0);
    ButtonData on = speakerButton(data, true);
    EXPECT_EQ(on.left, f.project.buttons[kSpeakerOffButton].left);
    on.left = -60;
    on.top = -35;
    on.idle = f.file("skin/on_i.bmp");
    takeSpeakerButton(data, true, on);
    ScriptedPrompter prompter;
    storeSpeakers(data, f.project, prompter);
    for (std::size_t i : {kSpeakerOffButton, kSpeakerOnButton}) {
        EXPECT_EQ(f.project.buttons[i].design, 1);
        EXPECT_EQ(f.project.buttons[i].left, -60);
        EXPECT_EQ(f.project.buttons[i].top, -35);
    }
    EXPECT_EQ(f.project.buttons[kSpeakerOnButton].idleImage, "on_i.bmp");
    EXPECT_EQ(f.project.buttons[kSpeakerOffButton].idleImage, "");
}

// A user logo with no file opens as no logo, with its controls disabled. Choosing a file that the
// measure function fits makes it a user logo. Centering then disables the X field.
TEST(LogoDialog, StatesAndEnabling) {
    CSkinProject project;
    project.logoType = kUserLogo;
    LogoData data = openLogo(project);
    EXPECT_EQ(data.type, kNoLogo) << "a user logo without a file opens as no logo";
    EXPECT_FALSE(logoControlsEnabled(data));

    ScriptedPrompter prompter;
    const ImageMeasure fits = [](const std::string&) { return platform::PixelSize{120, 40}; };
    EXPECT_TRUE(chooseLogo(data, "/p/logo.GIF", prompter, fits));
    EXPECT_EQ(data.type, kUserLogo);
    EXPECT_TRUE(logoControlsEnabled(data));
    EXPECT_TRUE(logoXEnabled(data));
    data.centered = true;
    EXPECT_FALSE(logoXEnabled(data));

    // Any other type with a file is opened unchanged.
    project.logoType = 1; // passed through untouched
    project.logoFile = "x.bmp";
    EXPECT_EQ(openLogo(project).type, 1);

    // The preview takes logos up to 300 by 100, inclusive in both directions.
    EXPECT_TRUE(logoPreviewed({300, 100}));
    EXPECT_FALSE(logoPreviewed({301, 100}));
    EXPECT_FALSE(logoPreviewed({300, 101}));
}
