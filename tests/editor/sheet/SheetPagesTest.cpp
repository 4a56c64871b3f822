// The settings sheet's pages without windows: what a record loads as and stores back as, the
// opening and leaving rules of each page, and the checks of its fields.
#include "editor/sheet/SheetPages.h"
#include "platform/font/FontCheck.h"

#include "editor/app/CQuilletApp.h"
#include "editor/res/Strings.h"
#include "platform/ui/Prompter.h"

#include "tests/support/PrivateFontConfig.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

using namespace quillet;
using platform::Answer;
using platform::ScriptedPrompter;
using testing_support::writeFile;

namespace {

// Load, open the pages the user visits, store: the record the sheet hands back.
ShowSettings roundTrip(const ShowSettings& record, bool visitAll) {
    // Stores into a copy of the record, so any field the pages don't hold comes back unchanged.
    SheetPages pages = loadSheetPages(record, "");
    openPlayerWindowPage(pages.playerWindow); // the first page is always shown
    PlayerWindowPage& wn = pages.playerWindow;
    wn.layout = checkedLayoutButton(wn.layout); // what the radio group reads back
    // Leaving with the page's own field texts must raise no refusal, since the values came from
    // the record.
    EXPECT_FALSE(leavePlayerWindowPage(wn, playerWindowFields(wn)));
    // When visited, the show control and transition pages are opened, and the transition page is
    // left with the list rows its own effects map to.
    if (visitAll) {
        openShowControlPage(pages.showControl);
        openTransitionPage(pages.transitions);
        TransitionPage& fade = pages.transitions;
        leaveTransitionPage(fade, fade.mode, effectListRow(fade.fadeIn),
                            effectListRow(fade.fadeOut));
    }
    ShowSettings stored = record;
    storeSheetPages(pages, stored);
    return stored;
}

TEST(SheetPages, OkWithoutVisitingStoresTheRecordBackWithItsConversions) {
    struct Case {
        const char* what;
        void (*change)(ShowSettings&);
        void (*expect)(ShowSettings&);
    };
    // Each case's expectation is applied to a copy of the changed record, so only the fields it
    // names may differ after the round trip; every case expects 640 × 480.
    const Case cases[] = {
        {"defaults: 620 x 440 become what the player accepts", [](ShowSettings&) {},
         [](ShowSettings& s) { s.width = 640, s.height = 480; }},
        {"an unknown size ratio becomes 100 %",
         [](ShowSettings& s) { s.fullScreen = 1, s.sizeRatio = 50; },
         [](ShowSettings& s) { s.sizeRatio = 100, s.width = 640, s.height = 480; }},
        {"SKIN 2005 comes back", [](ShowSettings& s) { s.skin = 2005; },
         [](ShowSettings& s) { s.width = 640, s.height = 480; }},
        {"layout 3 has no button and comes back as layout 0",
         [](ShowSettings& s) { s.skin = 3007; },
         [](ShowSettings& s) { s.skin = 7, s.width = 640, s.height = 480; }},
        {"SKIN 9999", [](ShowSettings& s) { s.skin = 9999; },
         [](ShowSettings& s) { s.skin = 7, s.width = 640, s.height = 480; }},
        {"SKIN -5", [](ShowSettings& s) { s.skin = -5; },
         [](ShowSettings& s) { s.skin = 0, s.width = 640, s.height = 480; }},
        {"timer 0 stays 0", [](ShowSettings& s) { s.timer = 0; },
         [](ShowSettings& s) { s.width = 640, s.height = 480; }},
        {"the never shown transition page keeps (0, 5) and timer 90",
         [](ShowSettings& s) { s.fadeIn = 0, s.fadeOut = 5, s.timer = 90; },
         [](ShowSettings& s) { s.width = 640, s.height = 480; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowSettings record;
        c.change(record);
        ShowSettings expected = record;
        c.expect(expected);
        EXPECT_EQ(roundTrip(record, false), expected);
    }
}

TEST(SheetPages, VisitedPagesNormaliseWhatTheyShow) {
    struct Case {
        int fadeIn, fadeOut, timer;
        int storedIn, storedOut, storedTimer;
    };
    // Record values, then stored ones: mode none clears the fade-out, a cover fade-in such as 16,
    // or a fade-out not in the list, drops it, 23 with 7 stores 23 for both, a negative timer
    // becomes 0, and 90 comes back as 60 while 65 stays.
    const Case cases[] = {
        {0, 5, 90, 0, 0, 60},    // mode "none"; 90 seconds open as 60
        {23, 7, 65, 23, 23, 65}, // all in turn
        {16, 3, 0, 16, 0, 0},    // a cover effect comes without a fade-out; timer off stays 0
        {4, 18, 5, 4, 0, 5},     // a cover effect is not in the fade-out list
        {2, 9, -3, 2, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fadeIn << "," << c.fadeOut << " timer " << c.timer);
        ShowSettings record;
        record.fadeIn = c.fadeIn, record.fadeOut = c.fadeOut, record.timer = c.timer;
        const ShowSettings stored = roundTrip(record, true);
        EXPECT_EQ(stored.fadeIn, c.storedIn);
        EXPECT_EQ(stored.fadeOut, c.storedOut);
        EXPECT_EQ(stored.timer, c.storedTimer);
    }
}

TEST(SheetPages, NumberFieldsAreCheckedOnLeavingAndClampedWhenTaken) {
    struct Case {
        const char* height;
        const char* width;
        std::optional<int> refusedField;
        int storedHeight, storedWidth;
    };
    // Height must lie in 260..1536 and width in 380..2048, with blanks around the digits allowed;
    // an accepted value below the player's minimum is stored as 480 or 640.
    const Case cases[] = {
        {"480", "380", std::nullopt, 480, 640}, // accepted and stored as the player's minimum
        {"260", "2048", std::nullopt, 480, 2048},
        {"1536", " 800 ", std::nullopt, 1536, 800},
        {"480", "300", 1, 0, 0},
        {"480", "2049", 1, 0, 0},
        {"1537", "640", 0, 0, 0},
        {"259", "300", 0, 0, 0}, // the height is read first
        {"4x0", "640", 0, 0, 0},
        {"", "640", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " x " << c.width);
        PlayerWindowPage page;
        // Preset values show whether a refused leave wrote anything.
        page.width = 1111, page.height = 777;
        const auto refusal = leavePlayerWindowPage(page, {c.height, c.width});
        if (c.refusedField) {
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->field, *c.refusedField);
            // Field 0 is the height and 1 the width; the refusal message quotes the lower bound of
            // the refused field.
            EXPECT_NE(refusal->message.find(*c.refusedField == 0 ? "260" : "380"),
                      std::string::npos);
            EXPECT_EQ(page.width, 1111); // a refused page takes nothing
        } else {
            ASSERT_FALSE(refusal);
            EXPECT_EQ(page.height, c.storedHeight);
            EXPECT_EQ(page.width, c.storedWidth);
        }
    }
}

TEST(SheetPages, OtherPagesRangesAreCheckedOnLeaving) {
    struct Case {
        const char* a;
        const char* b;
        bool accepted;
    };
    // The info window takes 100..1600 in its first field and 30..400 in its second; each bound is
    // tried just inside and just outside.
    for (const Case& c :
         {Case{"100", "400", true}, Case{"1600", "30", true}, Case{"99", "100", false},
          Case{"1601", "100", false}, Case{"340", "29", false}, Case{"340", "401", false}}) {
        SCOPED_TRACE(testing::Message() << "info " << c.a << " x " << c.b);
        InfoWindowPage page;
        EXPECT_EQ(!leaveInfoWindowPage(page, {c.a, c.b}), c.accepted);
    }
    testing_support::TempDir dir;
    // The show control page needs an app, built on a path inside the temporary directory.
    CQuilletApp app{dir.str("bin/quillet")};
    // The seconds field takes 1..65.
    for (const auto& [seconds, accepted] : {std::pair{"1", true}, std::pair{"65", true},
                                            std::pair{"0", false}, std::pair{"66", false}}) {
        SCOPED_TRACE(testing::Message() << "seconds " << seconds);
        ScriptedPrompter prompter;
        ShowControlPage page;
        page.timerOn = false; // checked also while the timer is off
        EXPECT_EQ(!leaveShowControlPage(page, {seconds}, app, prompter), accepted);
    }
}

TEST(SheetPages, OpeningThePlayerWindowPageOffersTheSampleCopyright) {
    ShowSettings record;
    SheetPages pages = loadSheetPages(record, "");
    openPlayerWindowPage(pages.playerWindow);
    EXPECT_EQ(pages.playerWindow.copyrightText, text(kCopyrightSample));
    ShowSettings stored = record;
    storeSheetPages(pages, stored);
    EXPECT_EQ(stored.cpr, ""); // not stored while the box is off
    pages.playerWindow.copyrightOn = true;
    storeSheetPages(pages, stored);
    EXPECT_EQ(stored.cpr, text(kCopyrightSample));
}

TEST(SheetPages, DesignPreviewPassesSkinAndColours) {
    PlayerWindowPage page;
    page.design = 2, page.layout = 1, page.bgColor = makeColor(160, 160, 160);
    // With all three channels 160 the colour number is 160 + 160·256 + 160·65536 = 10526880 in any
    // byte order; the part after /T changes with design and layout.
    EXPECT_EQ(designPreviewArguments(page), std::vector<std::string>{"/T1006,10526880"});
    page.design = 0, page.layout = 0;
    EXPECT_EQ(designPreviewArguments(page), std::vector<std::string>{"/T0004,10526880"});
    // A canvas colour only appends the flag 1; its value does not appear in the argument.
    page.useCanvasColor = true, page.canvasColor = makeColor(1, 0, 0);
    EXPECT_EQ(designPreviewArguments(page), std::vector<std::string>{"/T0004,10526880,1"});
}

TEST(SheetPages, TransitionListsAndTheCoverRule) {
    // The fade-in list has 22 rows and the fade-out list 14; the 'G' lists are checked at their
    // ends.
    EXPECT_EQ(fadeOutListNames('E').size(), 14u);
    EXPECT_EQ(fadeInListNames('E').size(), 22u);
    EXPECT_EQ(fadeInListNames('E').front(), "From left to right");
    EXPECT_EQ(fadeInListNames('G').back(), "Von Außen überdecken");
    EXPECT_EQ(fadeOutListNames('G')[13], "Vertikal ausbreiten");

    TransitionPage page{2, 3, 7};
    // Choosing row 15 stores effect 16, one above the row, and clears the fade-out, which then
    // maps to row -1.
    chooseFadeIn(page, 15); // "Cover from left"
    EXPECT_EQ(page.fadeIn, 16);
    EXPECT_EQ(effectListRow(page.fadeOut), -1);
    leaveTransitionPage(page, 2, 15, 6); // a fade-out chosen again still goes
    EXPECT_EQ(page.fadeOut, 0);
    // Row -1 clears the fade-in, and with no cover effect the fade-out row 6 is kept as effect 7.
    leaveTransitionPage(page, 2, -1, 6);
    EXPECT_EQ(page.fadeIn, 0);
    EXPECT_EQ(page.fadeOut, 7);
}

TEST(SheetPages, ImagePasswordKeepsSixteenCharactersAndEmptyRemovesIt) {
    struct Case {
        std::string entered;
        std::string kept;
    };
    // Entries longer than 16 characters are cut to 16; the umlaut entry has 18 characters and
    // keeps 16 of them.
    const Case cases[] = {
        {"secret", "secret"},
        {"0123456789abcdefXYZ", "0123456789abcdef"},
        {"äöüäöüäöüäöüäöüäöü", "äöüäöüäöüäöüäöüä"}, // characters, not bytes
        {"", ""},
    };
    for (const Case& c : cases) {
        ShowControlPage page;
        // A previous value is set first, so the empty case shows the password is removed rather
        // than left alone.
        page.imagePassword = "before";
        setImagePassword(page, c.entered);
        EXPECT_EQ(page.imagePassword, c.kept);
    }
}

TEST(SheetPages, FontChoiceSaysWhyAFaceCannotTravel) {
    struct Case {
        FontSavability savability;
        std::optional<StringId> reason; // none: no message
    };
    // The same face is chosen each time and only the savability varies; any reason unchecks and
    // disables the save box and shows one message naming the face and the reason.
    const Case cases[] = {
        {FontSavability::Savable, std::nullopt},
        {FontSavability::NotTrueType, kFontReasonNotTrueType},
        {FontSavability::LicenceRestricted, kFontReasonLicence},
        {FontSavability::NotAvailable, kFontReasonNotAvailable},
    };
    for (const Case& c : cases) {
        ScriptedPrompter prompter;
        InfoWindowPage page;
        page.saveFont = false;
        // The choice carries family, size, weight 700 and italic, and the page copies each
        // whatever the savability.
        takeFontChoice(page, {"Some Face", 95, 700, true}, c.savability, prompter);
        EXPECT_EQ(page.fontName, "Some Face");
        EXPECT_EQ(page.fontSize, 9); // 9.5 points are stored as 9
        EXPECT_EQ(page.fontWeight, 700);
        EXPECT_TRUE(page.italic);
        EXPECT_EQ(page.saveFont, !c.reason);
        EXPECT_EQ(page.saveFontEnabled, !c.reason);
        ASSERT_EQ(prompter.messageCount(), c.reason ? 1u : 0u);
        if (c.reason) {
            EXPECT_NE(prompter.events()[0].text.find("Some Face"), std::string::npos);
            EXPECT_NE(prompter.events()[0].text.find(text(*c.reason)), std::string::npos);
        }
    }
}

// The project-file checks of the splash image and the sound: one question per leave, none for
// an empty field, and No drops the file.
class ProjectFiles : public ::testing::Test {
protected:
    // Each test gets a project folder show with one image inside it, and an elsewhere folder with
    // an image and a sound outside it.
    ProjectFiles() {
        writeFile(dir / "show" / "inside.jpg", "x");
        writeFile(dir / "elsewhere" / "outside.jpg", "y");
        writeFile(dir / "elsewhere" / "music.mp3", "z");
    }
    testing_support::TempDir dir;
    CQuilletApp app{dir.str("bin/quillet")};
};

TEST_F(ProjectFiles, TheSplashImageIsAskedAboutOncePerLeave) {
    struct Case {
        std::string file;
        std::vector<Answer> answers;
        std::size_t questions, messages;
        std::string kept;
    };
    const std::string show = dir.str("show");
    // Empty and inside files raise nothing; an outside file asks once, No clears it, Yes copies it
    // into show and points the field there; a missing file gives a message and clears the field.
    const Case cases[] = {
        {"", {}, 0, 0, ""},
        {dir.str("show/inside.jpg"), {}, 0, 0, dir.str("show/inside.jpg")},
        {dir.str("elsewhere/outside.jpg"), {Answer::No}, 1, 0, ""},
        {dir.str("elsewhere/outside.jpg"), {Answer::Yes}, 1, 0, dir.str("show/outside.jpg")},
        {dir.str("elsewhere/missing.jpg"), {}, 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Removes the copy a Yes case made, so each case starts with only inside.jpg in show.
        std::filesystem::remove(dir / "show" / "outside.jpg");
        ScriptedPrompter prompter(c.answers);
        ShowControlPage page;
        page.projectFolder = show;
        page.splashFile = c.file;
        // The field loses the focus (to the question's box, too), then the page is left.
        checkSplashFile(page, app, prompter);
        // The counts include the leave, which asks nothing more once the field is empty or inside
        // the project.
        EXPECT_FALSE(leaveShowControlPage(page, showControlFields(page), app, prompter));
        EXPECT_EQ(prompter.questionCount(), c.questions);
        EXPECT_EQ(prompter.messageCount(), c.messages);
        EXPECT_EQ(page.splashFile, c.kept);
    }
}

TEST_F(ProjectFiles, TheSoundFileIsNeverCheckedWhenEmpty) {
    ScriptedPrompter prompter({Answer::No});
    BackgroundSoundPage page{false, true, "", dir.str("show")};
    // Empty field: no question or message. The outside file is asked about once; No clears it, so
    // the second check finds an empty field and stays silent.
    checkSoundFile(page, app, prompter);
    EXPECT_TRUE(prompter.events().empty());
    page.file = dir.str("elsewhere/music.mp3");
    checkSoundFile(page, app, prompter);
    checkSoundFile(page, app, prompter);
    EXPECT_EQ(prompter.questionCount(), 1u);
    EXPECT_EQ(page.file, "");
}

} // namespace

namespace {

TEST(SheetPages, TheFaceCheckDecidesTheReason) {
    struct Case {
        platform::FontFaceCheck face;
        FontSavability verdict;
    };
    // The first flag false gives NotAvailable even for a .ttf; an .otf face is NotTrueType
    // although its last flag is set, and a .ttf with that flag set is LicenceRestricted.
    const Case cases[] = {
        {{true, "A", "a.ttf", 0, true, false}, FontSavability::Savable},
        {{false, "B", "b.ttf", 0, true, false}, FontSavability::NotAvailable},
        {{true, "A", "a.otf", 0, false, true}, FontSavability::NotTrueType},
        {{true, "A", "a.ttf", 0, true, true}, FontSavability::LicenceRestricted},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fontSavabilityOf(c.face), c.verdict);
}

TEST(SheetPages, TheFontDialogKeepsTheStoredFamilyUnlessAnotherIsPicked) {
    // The families the dialog would list; "Nimbus Sans [urw]" carries its foundry in brackets.
    const std::vector<std::string> listed{"DejaVu Sans", "Liberation Sans", "Nimbus Sans [urw]"};
    struct Case {
        const char* stored;
        const char* shownInstead; // what the desktop shows for the stored family
        const char* openedOn;     // the dialog's family at opening
        const char* picked;       // the family on OK
        const char* storedAfter;  // INFO_FONT_NAME afterwards
    };
    const Case cases[] = {
        // A missing Windows family opens on its substitute and OK alone keeps it.
        {"Arial", "Liberation Sans", "Liberation Sans", "Liberation Sans", "Arial"},
        {"Arial", "Liberation Sans", "Liberation Sans", "DejaVu Sans", "DejaVu Sans"},
        // An installed family opens on itself, whatever the case of the stored name.
        {"dejavu sans", "DejaVu Sans", "DejaVu Sans", "DejaVu Sans", "dejavu sans"},
        // A family listed with its foundry is stored by its plain name.
        {"Arial", "Liberation Sans", "Liberation Sans", "Nimbus Sans [urw]", "Nimbus Sans"},
        {"Nimbus Sans", "Nimbus Sans", "Nimbus Sans [urw]", "Nimbus Sans [urw]", "Nimbus Sans"},
        // Nothing stands in for it: the dialog opens on the stored name as it is.
        {"Gone Face", "", "Gone Face", "Gone Face", "Gone Face"},
    };
    // fontDialogStartFamily picks where the dialog opens; fontFamilyToStore then keeps the stored
    // name when the opening family is still picked, and otherwise stores the pick without its
    // bracketed foundry.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " -> " + c.picked);
        EXPECT_EQ(fontDialogStartFamily(c.stored, c.shownInstead, listed), c.openedOn);
        EXPECT_EQ(fontFamilyToStore(c.stored, c.openedOn, c.picked), c.storedAfter);
    }
}

// The reason comes from the face of the family the user chose, not from a decorated name that
// fontconfig does not know.
TEST(SheetPages, ACffFaceListedWithItsFoundryIsNotATrueTypeFont) {
    // A private font setup holding a CFF Nimbus Sans and Liberation Sans; the test is skipped when
    // either font is missing.
    testing_support::PrivateFontConfig fonts(
        {testing_support::kNimbusSansCff, testing_support::kLiberationSans}, true);
    if (!fonts.ready()) GTEST_SKIP() << fonts.missing() << " is missing";
    // Picking the foundry-listed family over Arial's substitute stores the plain "Nimbus Sans",
    // and that name is what checkFontFace gets.
    const std::string family = fontFamilyToStore("Arial", "Liberation Sans", "Nimbus Sans [urw]");
    ASSERT_EQ(family, "Nimbus Sans");
    EXPECT_EQ(fontSavabilityOf(platform::checkFontFace(family)), FontSavability::NotTrueType);
    ScriptedPrompter prompter;
    InfoWindowPage page;
    takeFontChoice(page, {family, 120, 400, false},
                   fontSavabilityOf(platform::checkFontFace(family)), prompter);
    ASSERT_EQ(prompter.messageCount(), 1u);
    // The exact message: the chosen family and the not-TrueType reason filled into
    // kFontCannotBeSaved.
    EXPECT_EQ(prompter.events()[0].text,
              textWith(kFontCannotBeSaved, {"Nimbus Sans", text(kFontReasonNotTrueType)}));
    EXPECT_EQ(page.fontName, "Nimbus Sans");
    EXPECT_FALSE(page.saveFont);
    // The stored Arial kept through its substitute is not installed itself.
    EXPECT_EQ(fontSavabilityOf(platform::checkFontFace("Arial")), FontSavability::NotAvailable);
    // The dialog would open Arial on Liberation Sans, as in the first font dialog case.
    EXPECT_EQ(platform::shownFamilyFor("Arial"), "Liberation Sans");
}

} // namespace
