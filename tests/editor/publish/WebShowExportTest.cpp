// The export without windows: the assistant's checks, Finish storing the values, and the
// generator run on the copies.
#include "editor/app/AppSettingsNames.h"
#include "editor/app/CQuilletApp.h"
#include "editor/model/CShowProject.h"
#include "editor/publish/WebImageList.h"
#include "editor/publish/WebShowExport.h"
#include "platform/ini/SettingsStore.h"
#include "platform/ui/Prompter.h"

#include "tests/TestPaths.h"
#include "tests/editor/publish/WebShowFixtures.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quillet;
using testing_support::readFile;
namespace fs = std::filesystem;

namespace {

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

    void addImage(const std::string& name, const std::string& info) {
        if (name.ends_with(".avi"))
            testing_support::writeFile(show / name, "RIFF");
        else
            publish_test::writeGif(show / name, 120, 80);
        EXPECT_TRUE(project.appendEntry(CShowItem((show / name).string(), info, "", 'A', 0, 0)));
    }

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

TEST_F(WebShowExportTest, CopiesStoresAndGeneratesFromTheCopies) {
    addImage("Beach Day.GIF", "sun");
    addImage("clip.avi", "moving");
    addImage("Hill.gif", "up");
    addImage("Lake.gif", "wet");
    request.settings.showTitle = "Summer";
    const WebShowExportResult result = run();
    ASSERT_TRUE(result.generated);
    EXPECT_EQ(result.indexPage, (web / "show-index.htm").string());
    EXPECT_EQ(result.exportedList,
              (std::vector<std::string>{(web / "image" / "beach_day.gif").string() + "|sun",
                                        (web / "image" / "hill.gif").string() + "|up",
                                        (web / "image" / "lake.gif").string() + "|wet"}));
    EXPECT_TRUE(fs::exists(web / "beach_day.htm"));
    EXPECT_TRUE(fs::exists(web / "image" / "lake.gif"));
    EXPECT_EQ(store.readString(kWebShowSection, "SHOWTITLE", ""), "Summer");
    EXPECT_EQ(store.readString(kWebShowSection, "FOLDER", ""), web.string());
    ASSERT_EQ(prompter.events().size(), 1u);
    EXPECT_EQ(prompter.events()[0].text, "3 files were copied");
}

TEST_F(WebShowExportTest, TwoImagesAndAClipStoreTheValuesThenTheGeneratorRefuses) {
    addImage("a.jpg.gif", "");
    addImage("clip.avi", "");
    addImage("b.gif", "");
    const WebShowExportResult result = run();
    EXPECT_TRUE(result.finished);
    EXPECT_FALSE(result.generated);
    EXPECT_TRUE(store.hasValue(kWebShowSection, "FRAMEWIDTH"));
    ASSERT_EQ(prompter.events().size(), 2u);
    EXPECT_NE(prompter.events()[1].text.find("At the moment there are only 2 images"), std::string::npos);
}

TEST_F(WebShowExportTest, FailedChecksStoreNothing) {
    addImage("a.gif", "");
    addImage("b.gif", "");
    addImage("c.gif", "");
    struct Case {
        std::function<void(WebShowExportRequest&)> change;
        const char* message;
    };
    const Case cases[] = {
        {[&](WebShowExportRequest& r) { r.settings.folder = (dir / "none").string(); },
         "Please enter a valid folder first"},
        {[&](WebShowExportRequest& r) { r.settings.folder = ""; }, "Please enter a valid folder first"},
        {[](WebShowExportRequest& r) { r.settings.home = ""; }, "Please enter a return link first"},
        {[](WebShowExportRequest& r) { r.settings.frameWidth = 41; },
         "Please enter an integer between 0 and 40."},
        {[](WebShowExportRequest& r) { r.settings.frameWidth = -1; },
         "Please enter an integer between 0 and 40."},
        {[](WebShowExportRequest& r) { r.mode = WebCopyMode::AlreadyLocated; },
         "There are no image files in the web folder"},
    };
    for (const Case& c : cases) {
        WebShowExportRequest saved = request;
        c.change(request);
        fs::remove_all(web / "image");
        platform::ScriptedPrompter fresh;
        request.webImageList = buildWebImageList(project);
        const WebShowExportResult result = exportWebShow(request, store, fresh);
        EXPECT_FALSE(result.finished) << c.message;
        ASSERT_FALSE(fresh.events().empty()) << c.message;
        EXPECT_EQ(fresh.events().back().text, c.message);
        EXPECT_FALSE(store.hasValue(kWebShowSection, "FOLDER")) << c.message;
        EXPECT_FALSE(fs::exists(web / "show-index.htm")) << c.message;
        request = saved;
    }
}

TEST_F(WebShowExportTest, NothingCopiedInCopyModeIsReported) {
    EXPECT_TRUE(project.appendEntry(CShowItem((show / "gone.jpg").string(), "", "", 'A', 0, 0)));
    const WebShowExportResult result = run();
    EXPECT_FALSE(result.finished);
    ASSERT_EQ(prompter.events().size(), 2u);
    EXPECT_EQ(prompter.events()[0].text, "0 files were copied");
    EXPECT_EQ(prompter.events()[1].text, "Image files have not been copied yet");
}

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
    EXPECT_EQ(result.exportedList.front(), (web / "image" / "a.gif").string() + "|A");
    EXPECT_NE(readFile(web / "a.htm").find("<table width=\"70\""), std::string::npos)
        << "the page measures the web folder's copy";
}
