// The export without windows: the assistant's checks, Finish storing the values, and the
// generator run on the copies.
#include "editor/publish/WebShowExport.h"
#include "editor/app/CQuilletApp.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/model/CShowProject.h"
#include "editor/publish/CWebShowGenerator.h"
#include "editor/publish/WebImageList.h"
#include "editor/res/Strings.h"
#include "platform/ini/SettingsStore.h"
#include "platform/ui/Prompter.h"

#include "tests/TestPaths.h"
#include "tests/editor/publish/WebShowFixtures.h"
#include "tests/support/ProgressRecorder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quillet;
using testing_support::readFile;
namespace fs = std::filesystem;

namespace {

// Each test starts from an empty web folder and a project bound to show.ini in the show folder.
// The request holds the back link, the user's and the installed template folders, and a
// description. The settings store and the scripted prompter record what Finish stores and what it
// tells the user.
class WebShowExportTest : public ::testing::Test {
protected:
    WebShowExportTest() {
        fs::create_directories(web);
        project.bindToFile((show / "show.ini").string());
        request.settings.folder = web.string();
        request.settings.home = "../home.htm";
        request.templates = {(fs::path(userDataFolder()) / "web_template").string(),
                             std::string(QUILLET_SHARE_DIR) + "/quillet/web_template"};
        request.description = "Show Prolog";
    }

    // AVI entries get a stub file because they never reach the web show; every other name becomes
    // a 120x80 GIF in the show folder and a project entry.
    void addImage(const std::string& name, const std::string& info) {
        if (name.ends_with(".avi"))
            testing_support::writeFile(show / name, "RIFF");
        else
            publish_test::writeGif(show / name, 120, 80);
        EXPECT_TRUE(project.appendEntry(CShowItem((show / name).string(), info, "", 'A', 0, 0)));
    }

    // The list is rebuilt from the project on every run, so entries added after the fixture was
    // made are included.
    WebShowExportResult run() {
        request.webImageList = buildWebImageList(project);
        return exportWebShow(request, store, prompter);
    }

    testing_support::TempDir dir;
    fs::path show = dir / "show";
    fs::path web = dir / "web";
    CShowProject project;
    WebShowExportRequest request;
    platform::SettingsStore store{std::string(kAppSettingsKey)};
    platform::ScriptedPrompter prompter;
};

} // namespace

// The AVI is left out. The copies get lower-case names with the blank turned into an underscore,
// so "Beach Day.GIF" becomes beach_day.gif with the page beach_day.htm. The settings are stored,
// and the prompter gets one message: the count of 3 copies.
TEST_F(WebShowExportTest, CopiesStoresAndGeneratesFromTheCopies) {
    addImage("Beach Day.GIF", "sun");
    addImage("clip.avi", "moving");
    addImage("Hill.gif", "up");
    addImage("Lake.gif", "wet");
    request.settings.showTitle = "Summer";
    const WebShowExportResult result = run();
    ASSERT_TRUE(result.generated);
    EXPECT_TRUE(result.outcome.ok());
    EXPECT_EQ(result.indexPage, (web / "show-index.htm").string());
    EXPECT_EQ(result.exportedList,
              (std::vector<WebImageEntry>{{(web / "image" / "beach_day.gif").string(), "sun"},
                                          {(web / "image" / "hill.gif").string(), "up"},
                                          {(web / "image" / "lake.gif").string(), "wet"}}));
    EXPECT_TRUE(fs::exists(web / "beach_day.htm"));
    EXPECT_TRUE(fs::exists(web / "image" / "lake.gif"));
    EXPECT_EQ(store.readString(kWebShowSection, "SHOWTITLE", ""), "Summer");
    EXPECT_EQ(store.readString(kWebShowSection, "FOLDER", ""), web.string());
    ASSERT_EQ(prompter.events().size(), 1u);
    EXPECT_EQ(prompter.events()[0].text, textWith(kWebFilesCopied, "3"));
}

// The count is taken before any copy and covers the images that would reach the web show: two
// distinct names, names that collapse into one web file, or, in AlreadyLocated mode, the files
// present in the image folder. Each case ends with a warning, nothing stored and no message shown.
TEST_F(WebShowExportTest, TooFewImagesAreRefusedBeforeAnythingIsCopied) {
    struct Case {
        std::vector<const char*> images;
        WebCopyMode mode;
        std::string count; // the images that would reach the web show
    };
    const Case cases[] = {
        {{"a.jpg.gif", "b.gif"}, WebCopyMode::Copy, "2"},
        // Two names that end up as the same web file are one image.
        {{"Sea.gif", "sea.gif", "sky.gif"}, WebCopyMode::Copy, "2"},
        // Only the images already in the image folder count when they are not copied.
        {{"a.gif", "b.gif", "c.gif"}, WebCopyMode::AlreadyLocated, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count + " " + c.images.front());
        // Every case starts from a missing show folder and an empty web folder, so files from the
        // previous case neither count nor remain.
        fs::remove_all(show);
        fs::remove_all(web);
        fs::create_directories(web);
        request.webImageList.clear();
        for (const char* name : c.images) {
            publish_test::writeGif(show / name, 20, 20);
            request.webImageList.push_back({(show / name).string(), ""});
        }
        request.mode = c.mode;
        // Only a.gif is in the image folder, so of the three entries just one counts.
        if (c.mode == WebCopyMode::AlreadyLocated)
            publish_test::writeGif(web / "image" / "a.gif", 9, 9);
        platform::ScriptedPrompter fresh;
        const WebShowExportResult result = exportWebShow(request, store, fresh);
        EXPECT_FALSE(result.finished);
        EXPECT_FALSE(result.generated);
        ASSERT_TRUE(result.outcome.failed());
        // The message is the helper's text for that count and carries the count line itself.
        EXPECT_EQ(result.outcome.message(), tooFewWebImagesMessage(std::stoul(c.count)));
        EXPECT_NE(result.outcome.message().find(textWith(kWebShowImageCount, c.count)),
                  std::string::npos);
        EXPECT_EQ(result.failureKind, platform::MessageKind::Warning);
        EXPECT_TRUE(fresh.events().empty()) << "no copy and no count of copies";
        // FRAMEWIDTH is one of the values Finish stores; its absence shows Finish did not store
        // anything.
        EXPECT_FALSE(store.hasValue(kWebShowSection, "FRAMEWIDTH"));
        std::size_t filesInWeb = 0;
        for (const auto& entry : fs::recursive_directory_iterator(web))
            filesInWeb += entry.is_regular_file() ? 1 : 0;
        // The only file allowed in the web folder is the one placed there before the run.
        EXPECT_EQ(filesInWeb, c.mode == WebCopyMode::AlreadyLocated ? 1u : 0u);
    }
}

// Each case breaks one check: a folder that does not exist or is empty, an empty back link, a
// frame width of 41 or -1 outside 0 to 40, or AlreadyLocated with no image folder. Each must end
// with its warning before anything is stored, copied, written or announced.
TEST_F(WebShowExportTest, FailedChecksStoreNothing) {
    addImage("a.gif", "");
    addImage("b.gif", "");
    addImage("c.gif", "");
    struct Case {
        std::function<void(WebShowExportRequest&)> change;
        std::string message;
    };
    const std::string frameWidthRange = textWith(kIntegerOutOfRange, {"0", "40"});
    const Case cases[] = {
        {[&](WebShowExportRequest& r) { r.settings.folder = (dir / "none").string(); },
         std::string(text(kWebFolderNotGiven))},
        {[&](WebShowExportRequest& r) { r.settings.folder = ""; },
         std::string(text(kWebFolderNotGiven))},
        {[](WebShowExportRequest& r) { r.settings.home = ""; },
         std::string(text(kWebBackLinkNotGiven))},
        {[](WebShowExportRequest& r) { r.settings.frameWidth = 41; }, frameWidthRange},
        {[](WebShowExportRequest& r) { r.settings.frameWidth = -1; }, frameWidthRange},
        {[](WebShowExportRequest& r) { r.mode = WebCopyMode::AlreadyLocated; },
         std::string(text(kWebFolderHasNoImages))},
    };
    for (const Case& c : cases) {
        // The request is restored after each case, so every case changes only its own setting.
        WebShowExportRequest saved = request;
        c.change(request);
        // With the image folder gone, the AlreadyLocated case finds no images, and no earlier copy
        // can pass for a new one.
        fs::remove_all(web / "image");
        platform::ScriptedPrompter fresh;
        request.webImageList = buildWebImageList(project);
        const WebShowExportResult result = exportWebShow(request, store, fresh);
        EXPECT_FALSE(result.finished) << c.message;
        EXPECT_TRUE(result.outcome.failed()) << c.message;
        EXPECT_EQ(result.outcome.message(), c.message);
        EXPECT_EQ(result.failureKind, platform::MessageKind::Warning) << c.message;
        EXPECT_FALSE(store.hasValue(kWebShowSection, "FOLDER")) << c.message;
        EXPECT_FALSE(fs::exists(web / "show-index.htm")) << c.message;
        // Checked before the copies: nothing copied, no count of copies announced.
        EXPECT_FALSE(fs::exists(web / "image" / "a.gif")) << c.message;
        EXPECT_TRUE(fresh.events().empty()) << c.message;
        request = saved;
    }
}

// The only entry names a file that does not exist, so nothing can be copied. The run stops with
// that message, prompts nothing and does not create the image folder.
TEST_F(WebShowExportTest, NothingToCopyIsReportedBeforeTheCopyRun) {
    EXPECT_TRUE(project.appendEntry(CShowItem((show / "gone.jpg").string(), "", "", 'A', 0, 0)));
    const WebShowExportResult result = run();
    EXPECT_FALSE(result.finished);
    EXPECT_TRUE(prompter.events().empty());
    EXPECT_EQ(result.outcome.message(), text(kWebImagesNotCopied));
    EXPECT_FALSE(fs::exists(web / "image"));
}

// The web folder already holds the pictures, so nothing is copied and no count is announced. The
// exported entry points into the image folder and keeps its info text. The show's own files are
// 120 wide and the folder's copies 30, so the page's table width follows the copy.
TEST_F(WebShowExportTest, AlreadyLocatedUsesTheFilesInTheImageFolder) {
    addImage("a.gif", "A");
    addImage("b.gif", "B");
    addImage("c.gif", "C");
    for (const char* name : {"a.gif", "b.gif", "c.gif"})
        publish_test::writeGif(web / "image" / name, 30, 30);
    request.mode = WebCopyMode::AlreadyLocated;
    const WebShowExportResult result = run();
    ASSERT_TRUE(result.generated);
    EXPECT_EQ(prompter.events().size(), 0u);
    EXPECT_EQ(result.exportedList.front(),
              (WebImageEntry{(web / "image" / "a.gif").string(), "A"}));
    EXPECT_NE(readFile(web / "a.htm").find("<table width=\"70\""), std::string::npos)
        << "the page measures the web folder's copy";
}

// Copies and pages share one progress total, so four copies and four pages give 8. Done never goes
// back. The first report names the first source with 0 done, and the last reports 8 with no
// current file.
TEST_F(WebShowExportTest, ProgressRunsOverTheCopiesThenThePagesInOrder) {
    for (const char* name : {"a.gif", "b.gif", "c.gif", "d.gif"})
        addImage(name, "");
    testing_support::ProgressRecorder recorder;
    request.webImageList = buildWebImageList(project);
    const WebShowExportResult result = exportWebShow(request, store, prompter, recorder.control());
    ASSERT_TRUE(result.generated);
    EXPECT_FALSE(result.stopped);
    ASSERT_FALSE(recorder.steps.empty());
    std::size_t previous = 0;
    for (const auto& step : recorder.steps) {
        EXPECT_EQ(step.total, 8u);
        EXPECT_GE(step.done, previous);
        previous = step.done;
    }
    EXPECT_EQ(recorder.steps.front(),
              (testing_support::ProgressRecorder::Step{0, 8, (show / "a.gif").string()}));
    EXPECT_EQ(recorder.steps.back(), (testing_support::ProgressRecorder::Step{8, 8, ""}));
}

// A stop ends the run between files. Stopped after two copies, nothing else exists and nothing is
// stored. Stopped after four copies and two pages, the settings are already stored, which shows
// they are stored before the pages are written.
TEST_F(WebShowExportTest, AStopEndsTheRunBeforeTheNextFile) {
    for (const char* name : {"a.gif", "b.gif", "c.gif", "d.gif"})
        addImage(name, "");
    struct Case {
        std::size_t stopWhenDone;
        std::vector<const char*> copied;
        std::vector<const char*> pages;
        bool stored;
    };
    // 0-3: the copies; 4-7: the pages.
    const Case cases[] = {{2, {"a.gif", "b.gif"}, {}, false},
                          {6, {"a.gif", "b.gif", "c.gif", "d.gif"}, {"a.htm", "b.htm"}, true}};
    for (const Case& c : cases) {
        fs::remove_all(web);
        fs::create_directories(web);
        // The section is deleted so each case's stored check sees only its own run.
        store.update([](platform::IniDocument& ini) { ini.deleteSection(kWebShowSection); });
        // The recorder is given the done count at which the run is to stop; the last recorded step
        // must be that count.
        testing_support::ProgressRecorder recorder(c.stopWhenDone);
        request.webImageList = buildWebImageList(project);
        const WebShowExportResult result =
            exportWebShow(request, store, prompter, recorder.control());
        EXPECT_TRUE(result.stopped) << c.stopWhenDone;
        EXPECT_TRUE(result.outcome.wasCancelled()) << c.stopWhenDone;
        EXPECT_FALSE(result.generated) << c.stopWhenDone;
        EXPECT_EQ(recorder.steps.back().done, c.stopWhenDone);
        std::vector<std::string> copied, pages;
        for (const char* name : {"a.gif", "b.gif", "c.gif", "d.gif"})
            if (fs::exists(web / "image" / name)) copied.push_back(name);
        for (const char* name : {"a.htm", "b.htm", "c.htm", "d.htm"})
            if (fs::exists(web / name)) pages.push_back(name);
        EXPECT_EQ(copied, std::vector<std::string>(c.copied.begin(), c.copied.end()))
            << c.stopWhenDone;
        EXPECT_EQ(pages, std::vector<std::string>(c.pages.begin(), c.pages.end()))
            << c.stopWhenDone;
        EXPECT_EQ(store.hasValue(kWebShowSection, "FOLDER"), c.stored) << c.stopWhenDone;
    }
}
