// The web show assistant's page rules without windows: the wizard buttons of each page, the
// checks on leaving the pages, the copy page's mode and run, the picture size list, and the
// Finish step, the only one that writes the WEBSHOW values, followed by the export of the copies.
#include "editor/publish/WebAssistantRules.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/files/UserFolders.h"
#include "editor/publish/CWebShowGenerator.h"
#include "editor/publish/WebImageMeasure.h"
#include "editor/res/Strings.h"
#include "platform/ini/SettingsStore.h"
#include "platform/ui/Prompter.h"

#include "tests/TestPaths.h"
#include "tests/editor/publish/WebShowFixtures.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quillet;
using platform::Answer;
namespace fs = std::filesystem;

namespace {

// Each test gets a TempDir holding a show folder for the source pictures and a web folder for the
// output, plus a settings store opened under the application settings key; the WEBSHOW values
// checked below are read back through this store.
class WebAssistantRulesTest : public ::testing::Test {
protected:
    // The web folder is created before any test body runs because the folder page takes only an
    // existing folder, so started() would otherwise get a refusal.
    WebAssistantRulesTest() { fs::create_directories(web); }

    // Writes a GIF of the given size into the show folder and returns its list entry: the full
    // path and the text "info " plus the name, which the export expectations later compare
    // against.
    WebImageEntry picture(const std::string& name, int width, int height) {
        publish_test::writeGif(show / name, width, height);
        return {(show / name).string(), "info " + name};
    }

    // Walks a state to the copy page in wizard order: start with the show folder and list, pass
    // the folder page with the web folder (no refusal expected), then prepare the copy page, which
    // is where web/image gets created.
    WebAssistantState started(std::vector<WebImageEntry> list) {
        WebAssistantState state = startWebAssistant(store, "", show.string(), std::move(list));
        EXPECT_FALSE(leaveWebFolderPage(state, web.string()));
        prepareWebCopyPage(state);
        return state;
    }

    // dir is declared first because the initialisers of show and web read it, and members are
    // initialised in declaration order.
    testing_support::TempDir dir;
    fs::path show = dir / "show";
    fs::path web = dir / "web";
    platform::SettingsStore store{std::string(kAppSettingsKey)};
};

} // namespace

// For each of the seven pages the table gives the caption, whether the page sets its own buttons,
// and the back, next and finish flags in effect. Resize and Title set none, yet back and next are
// still expected, so the effective flags do not come only from the set value. Finish appears only
// on the last two pages, and Frame has no Next.
TEST(WebAssistantRules, EachPageHasItsCaptionAndButtons) {
    struct Case {
        WebAssistantPage page;
        StringId caption;
        bool setsButtons;
        WebWizardButtons buttons; // back, next, finish in effect on the page
    };
    const Case cases[] = {
        {WebAssistantPage::Folder, kWebAsstFolderCaption, true, {false, true, false}},
        {WebAssistantPage::Copy, kWebAsstCopyCaption, true, {true, true, false}},
        {WebAssistantPage::Resize, kWebAsstResizeCaption, false, {true, true, false}},
        {WebAssistantPage::Home, kWebAsstHomeCaption, true, {true, true, false}},
        {WebAssistantPage::Title, kWebAsstTitleCaption, false, {true, true, false}},
        {WebAssistantPage::Background, kWebAsstBackgroundCaption, true, {true, true, true}},
        {WebAssistantPage::Frame, kWebAsstFrameCaption, true, {true, false, true}},
    };
    for (const Case& c : cases) {
        // The trace labels a failing row with the caption's text, since all rows run in one test.
        SCOPED_TRACE(text(c.caption));
        EXPECT_EQ(webAssistantCaption(c.page), c.caption);
        EXPECT_EQ(webAssistantButtonsSet(c.page).has_value(), c.setsButtons);
        EXPECT_EQ(webAssistantButtons(c.page), c.buttons);
    }
}

// Only SHOWTITLE is stored beforehand. The description is not read from the store: an empty
// argument gets kDefaultShowDescription, and the last line shows that a given one ("Ours") is
// kept.
TEST_F(WebAssistantRulesTest, StartReadsTheStoredValuesAndGivesTheDescriptionItsDefault) {
    ASSERT_TRUE(store.writeString(kWebShowSection, "SHOWTITLE", "Stored"));
    const WebAssistantState fresh = startWebAssistant(store, "", show.string(), {});
    EXPECT_EQ(fresh.settings.showTitle, "Stored");
    EXPECT_EQ(fresh.description, kDefaultShowDescription);
    EXPECT_EQ(fresh.sourceFolder, show.string());
    EXPECT_EQ(fresh.mode, WebCopyMode::Copy);
    EXPECT_TRUE(fresh.correctNames);
    EXPECT_EQ(startWebAssistant(store, "Ours", "", {}).description, "Ours");
}

// The page layout: classic unless the last Finish chose the responsive one (an unknown stored
// name is classic too); Finish remembers the choice and the export gets it.
TEST_F(WebAssistantRulesTest, ThePageLayoutIsRememberedByFinishAndReachesTheExport) {
    EXPECT_EQ(startWebAssistant(store, "", "", {}).pageTemplate, WebShowTemplate::Classic);
    ASSERT_TRUE(store.writeString(kWebShowSection, kWebShowTemplateValue, "fancy"));
    // A stored name that is neither layout ("fancy") falls back to Classic rather than failing.
    EXPECT_EQ(startWebAssistant(store, "", "", {}).pageTemplate, WebShowTemplate::Classic);

    WebAssistantState state = startWebAssistant(store, "", "", {});
    state.pageTemplate = WebShowTemplate::Modern;
    // Finish stores the layout as the lowercase name, "modern" here, and the next start reads it
    // back.
    finishWebAssistant(state, store);
    EXPECT_EQ(store.readString(kWebShowSection, kWebShowTemplateValue, ""), "modern");
    EXPECT_EQ(startWebAssistant(store, "", "", {}).pageTemplate, WebShowTemplate::Modern);
    // The export request takes the layout from the state passed in, not from the store.
    EXPECT_EQ(webAssistantExportRequest(state, {}, {}).pageTemplate, WebShowTemplate::Modern);

    state.pageTemplate = WebShowTemplate::Classic;
    finishWebAssistant(state, store);
    EXPECT_EQ(store.readString(kWebShowSection, kWebShowTemplateValue, ""), "classic");
    EXPECT_EQ(webAssistantExportRequest(state, {}, {}).pageTemplate, WebShowTemplate::Classic);
}

TEST_F(WebAssistantRulesTest, TheFolderPageTakesOnlyAnExistingFolder) {
    struct Case {
        std::string folder;
        bool taken;
    };
    const Case cases[] = {{"", false}, {(dir / "missing").string(), false}, {web.string(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        WebAssistantState state = startWebAssistant(store, "", "", {});
        const auto refusal = leaveWebFolderPage(state, c.folder);
        EXPECT_EQ(takeChosenWebFolder(c.folder), c.taken);
        if (c.taken) {
            EXPECT_FALSE(refusal);
            EXPECT_EQ(state.settings.folder, c.folder);
        } else {
            EXPECT_EQ(refusal, std::string(text(kWebFolderNotGiven)));
            EXPECT_EQ(state.settings.folder, "");
        }
    }
}

// started() has already created web/image, and the image folder is reported as that path.
TEST_F(WebAssistantRulesTest, TheCopyPageMakesItsFolderOnceAndAModeChoiceEmptiesTheList) {
    WebAssistantState state = started({picture("a.gif", 10, 10)});
    EXPECT_TRUE(fs::is_directory(web / "image"));
    EXPECT_EQ(webAssistantImageFolder(state), (web / "image").string());
    platform::ScriptedPrompter prompter;
    runWebAssistantCopy(state, prompter);
    ASSERT_EQ(state.copies.size(), 1u);
    // Preparing the page again for the same folder keeps the copies, so going Back and Next does
    // not lose a copy run.
    prepareWebCopyPage(state); // shown again: the list stays
    EXPECT_EQ(state.copies.size(), 1u);

    // Back to the first page for another folder: its image folder is made, the old copies go.
    const fs::path other = dir / "other";
    fs::create_directories(other);
    ASSERT_FALSE(leaveWebFolderPage(state, other.string()));
    // After another folder is passed on the first page, preparing the copy page makes that
    // folder's image subfolder and empties the copies, which pointed into the old folder.
    prepareWebCopyPage(state);
    EXPECT_TRUE(fs::is_directory(other / "image"));
    EXPECT_TRUE(state.copies.empty());
    runWebAssistantCopy(state, prompter);
    ASSERT_EQ(state.copies.size(), 1u);
    EXPECT_EQ(state.copies[0].destination, (other / "image" / "a.gif").string());

    EXPECT_TRUE(webCopyControlsEnabled(WebCopyMode::Copy));
    EXPECT_FALSE(webCopyControlsEnabled(WebCopyMode::AlreadyLocated));
    // The list is filled with a dummy pair before each choice so that the emptying can be seen;
    // choosing Copy again, the mode the state already has, empties it too.
    for (WebCopyMode mode : {WebCopyMode::AlreadyLocated, WebCopyMode::Copy}) {
        state.copies = {{"x", "y"}};
        chooseWebCopyMode(state, mode);
        EXPECT_EQ(state.mode, mode);
        EXPECT_TRUE(state.copies.empty());
    }
}

// In Copy mode, files already in the image folder do not count without a copy run
// (kWebImagesNotCopied). In AlreadyLocated mode, files of the same name found there are listed
// (two copies), and an empty folder gives kWebFolderHasNoImages.
TEST_F(WebAssistantRulesTest, LeavingTheCopyPageNeedsImagesInTheWebFolder) {
    struct Case {
        const char* name;
        WebCopyMode mode;
        bool copyFirst;       // "Copy image files now..." before Next
        bool alreadyInFolder; // a file of the same name is in the image folder
        const char* refusal;  // nullptr: Next goes on
        std::size_t copies;
    };
    const std::string notCopied(text(kWebImagesNotCopied));
    const std::string noImages(text(kWebFolderHasNoImages));
    const Case cases[] = {
        {"copy mode, nothing copied", WebCopyMode::Copy, false, true, notCopied.c_str(), 0},
        {"copy mode, copied", WebCopyMode::Copy, true, false, nullptr, 2},
        {"already located, none there", WebCopyMode::AlreadyLocated, false, false, noImages.c_str(),
         0},
        {"already located, found without copying", WebCopyMode::AlreadyLocated, false, true,
         nullptr, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh TempDir, and show and web are pointed at it so that picture() and
        // started() use the new folders; the new web folder must be created here because the
        // constructor made only the first one.
        testing_support::TempDir caseDir;
        show = caseDir / "show";
        web = caseDir / "web";
        fs::create_directories(web);
        WebAssistantState state = started({picture("One.gif", 10, 10), picture("two.gif", 10, 10)});
        if (c.alreadyInFolder) {
            publish_test::writeGif(web / "image" / "One.gif", 5, 5);
            publish_test::writeGif(web / "image" / "two.gif", 5, 5);
        }
        chooseWebCopyMode(state, c.mode);
        platform::ScriptedPrompter prompter({Answer::Yes, Answer::Yes});
        if (c.copyFirst) runWebAssistantCopy(state, prompter);
        // Prompts from the copy run, such as its count message, are counted first, so the check
        // below covers only what leaveWebCopyPage asks.
        const std::size_t eventsBefore = prompter.events().size();
        const auto refusal = leaveWebCopyPage(state, prompter);
        if (c.refusal) {
            EXPECT_EQ(refusal, std::string(c.refusal));
        } else {
            EXPECT_FALSE(refusal);
        }
        EXPECT_EQ(state.copies.size(), c.copies);
        EXPECT_EQ(prompter.events().size(), eventsBefore) << "Next asks nothing";
        // In AlreadyLocated mode the file keeps the 5 by 5 bytes written above instead of the 10
        // by 10 source, showing that it was found and not overwritten.
        if (c.mode == WebCopyMode::AlreadyLocated && c.alreadyInFolder) {
            EXPECT_EQ(testing_support::readFile(web / "image" / "One.gif"),
                      publish_test::gifBytes(5, 5))
                << "found, not copied";
        }
    }
}

// The list shows each copy relative to the web folder under its corrected name, in the order of
// the source list. The expected optimal sizes halve 1280 by 640 to 640 by 320 and 390 by 780 to
// 195 by 390, while 600 by 300 stays unchanged.
TEST_F(WebAssistantRulesTest, TheSizePageListsTheCopiesBelowTheProjectFolder) {
    WebAssistantState state =
        started({picture("Strand S\xC3\xBC"
                         "d 1.JPG",
                         1280, 640),
                 picture("tall.gif", 390, 780), picture("small.gif", 600, 300)});
    platform::ScriptedPrompter prompter;
    runWebAssistantCopy(state, prompter);
    const std::vector<std::string> lines = webResizeListTexts(state);
    ASSERT_EQ(lines, (std::vector<std::string>{"image/strand_sd_1.jpg", "image/tall.gif",
                                               "image/small.gif"}));
    struct Case {
        std::size_t line;
        WebImageSize current;
        WebImageSize optimal;
    };
    const Case cases[] = {
        {0, {1280, 640}, {640, 320}}, {1, {390, 780}, {195, 390}}, {2, {600, 300}, {600, 300}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(lines[c.line]);
        // webResizeImagePath turns a list line back into a full path under the web folder, which
        // the measurement then reads.
        const auto measure = measureWebImage(webResizeImagePath(state, lines[c.line]));
        ASSERT_TRUE(measure);
        EXPECT_EQ(measure->current, c.current);
        EXPECT_EQ(measure->optimal, c.optimal);
    }
}

TEST_F(WebAssistantRulesTest, TheBackLinkAndTheFrameWidthAreChecked) {
    WebAssistantState state = startWebAssistant(store, "", "", {});
    // An empty back link is refused with kWebBackLinkNotGiven; a relative link is taken as typed.
    EXPECT_EQ(leaveWebHomePage(state, ""), std::string(text(kWebBackLinkNotGiven)));
    EXPECT_FALSE(leaveWebHomePage(state, "../index.htm"));
    EXPECT_EQ(state.settings.home, "../index.htm");

    struct Case {
        const char* typed;
        int taken; // -1: refused with the range message, the width stays
    };
    // Accepted: 0 to 40 inclusive, with surrounding spaces trimmed (" 12 " gives 12). Refused: 41,
    // -1, empty, letters and a trailing unit. The last row shows that a valid value is still taken
    // after refusals.
    const Case cases[] = {{"0", 0}, {"40", 40},  {" 12 ", 12}, {"41", -1}, {"-1", -1},
                          {"", -1}, {"abc", -1}, {"12px", -1}, {"7", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The width is read per row because the previous accepted row may have changed it; a
        // refused row must leave it as it was.
        const int before = state.settings.frameWidth;
        const auto refusal = takeWebFrameWidth(state, c.typed);
        if (c.taken < 0) {
            EXPECT_EQ(refusal, frameWidthRangeMessage());
            EXPECT_EQ(state.settings.frameWidth, before);
        } else {
            EXPECT_FALSE(refusal);
            EXPECT_EQ(state.settings.frameWidth, c.taken);
        }
    }
}

TEST_F(WebAssistantRulesTest, OnlyFinishWritesTheValuesAndTheExportUsesTheCopies) {
    WebAssistantState state =
        started({picture("Strand S\xC3\xBC"
                         "d 1.JPG",
                         80, 60),
                 picture("\xC3\xA4\xC3\xB6\xC3\xBC.gif", 80, 60), picture("Hill.gif", 80, 60)});
    platform::ScriptedPrompter prompter;
    runWebAssistantCopy(state, prompter);
    ASSERT_FALSE(leaveWebCopyPage(state, prompter));
    ASSERT_FALSE(leaveWebHomePage(state, "../home.htm"));
    ASSERT_FALSE(takeWebFrameWidth(state, "5"));
    state.settings.showTitle = "Beach";
    state.description = "Our days";
    // Every page passed, nothing stored yet.
    EXPECT_FALSE(store.hasValue(kWebShowSection, "FOLDER"));
    EXPECT_FALSE(store.hasValue(kWebShowSection, "SHOWTITLE"));

    // Finish writes FOLDER, HOME, FRAMEWIDTH and SHOWTITLE and returns the export list: each
    // copy's destination with its original info text. The second picture's name keeps nothing, so
    // it becomes image001.gif from its index 1.
    std::vector<WebImageEntry> exported = finishWebAssistant(state, store);
    EXPECT_EQ(store.readString(kWebShowSection, "FOLDER", ""), web.string());
    EXPECT_EQ(store.readString(kWebShowSection, "HOME", ""), "../home.htm");
    EXPECT_EQ(store.readInt(kWebShowSection, "FRAMEWIDTH", 0), 5);
    EXPECT_EQ(store.readString(kWebShowSection, "SHOWTITLE", ""), "Beach");
    const fs::path image = web / "image";
    EXPECT_EQ(exported,
              (std::vector<WebImageEntry>{
                  {(image / "strand_sd_1.jpg").string(), "info Strand S\xC3\xBC"
                                                         "d 1.JPG"},
                  {(image / "image001.gif").string(), "info \xC3\xA4\xC3\xB6\xC3\xBC.gif"},
                  {(image / "hill.gif").string(), "info Hill.gif"}}));

    // Template folders are given in order: the user data folder first, then the shared install
    // folder.
    WebShowExportRequest request =
        webAssistantExportRequest(state, exported,
                                  {(fs::path(userDataFolder()) / "web_template").string(),
                                   std::string(QUILLET_SHARE_DIR) + "/quillet/web_template"});
    EXPECT_EQ(request.description, "Our days");
    platform::ScriptedPrompter exportPrompter;
    // The export writes an index page and a page named after each image's base name, such as
    // strand_sd_1.htm, and reports the same list it was given.
    const WebShowExportResult result = exportWebShow(request, store, exportPrompter);
    ASSERT_TRUE(result.generated) << result.outcome.message();
    EXPECT_TRUE(fs::exists(result.indexPage));
    EXPECT_EQ(result.exportedList, exported);
    EXPECT_TRUE(fs::exists(web / "strand_sd_1.htm"));
    EXPECT_TRUE(exportPrompter.events().empty()) << "the copies are only found, nothing asked";
}

// Two pictures pass every page; Finish stores the values, and only then the export refuses with
// the generator's reason, so nothing is generated.
TEST_F(WebAssistantRulesTest, TooFewCopiesAreRefusedByTheExportAfterTheValuesAreStored) {
    // Two pictures pass every page, and Finish still stores FOLDER before the export is asked for
    // anything.
    WebAssistantState state = started({picture("a.gif", 20, 20), picture("b.gif", 20, 20)});
    platform::ScriptedPrompter prompter;
    runWebAssistantCopy(state, prompter);
    ASSERT_FALSE(leaveWebCopyPage(state, prompter));
    std::vector<WebImageEntry> exported = finishWebAssistant(state, store);
    EXPECT_EQ(store.readString(kWebShowSection, "FOLDER", ""), web.string());

    const WebShowExportResult result =
        exportWebShow(webAssistantExportRequest(state, std::move(exported), {}), store, prompter);
    EXPECT_FALSE(result.generated);
    // The refusal text is the generator's tooFewWebImagesMessage for a count of 2, and no picture
    // page such as a.htm is written.
    EXPECT_EQ(result.outcome.message(), tooFewWebImagesMessage(2));
    EXPECT_FALSE(fs::exists(web / "a.htm"));
}
