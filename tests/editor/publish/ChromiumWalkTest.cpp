// A generated web show opened in headless Chromium: walk_webshow.py follows index -> first ->
// next ... -> last -> previous ... -> home and checks that every link and picture resolves;
// walk_modern.py walks the responsive show at three window sizes with the keys.
#include "editor/app/CQuilletApp.h"
#include "editor/model/CShowProject.h"
#include "editor/publish/WebImageList.h"
#include "editor/publish/WebShowExport.h"
#include "platform/imaging/JpegWriter.h"
#include "platform/ini/SettingsStore.h"
#include "platform/system/Launcher.h"
#include "platform/ui/Prompter.h"

#include "tests/TestPaths.h"
#include "tests/editor/publish/WebShowFixtures.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace quillet;
using testing_support::readFile;
namespace fs = std::filesystem;

namespace {

// Tries "chromium" before "chromium-browser" on the search path and returns the first full path
// found, or an empty string when neither is there; that empty string is what walkToolMissing tests
// for.
std::string findChromium() {
    for (const char* name : {"chromium", "chromium-browser"})
        if (auto path = platform::findProgramOnPath(name); !path.empty()) return path;
    return {};
}

// Why the browser walk cannot run here, or empty when both of its tools are there.
std::string walkToolMissing(const std::string& chromium, const std::string& python) {
    // The browser is checked first, so when both tools are absent only the browser is named in the
    // skip message.
    if (chromium.empty())
        return "chromium is not installed (Debian package chromium, listed in "
               "scripts/extra-packages.txt): the browser walk cannot run";
    if (python.empty()) return "python3 is not installed: the browser walk cannot run";
    return {};
}

} // namespace

// The parameter is passed on as request.correctNames, so the walk runs once with names left as
// they are and once with them corrected.
class ChromiumWalk : public ::testing::TestWithParam<bool> {};

TEST_P(ChromiumWalk, EveryLinkAndPictureOfTheShowResolves) {
    const std::string chromium = findChromium();
    const std::string python = platform::findProgramOnPath("python3");
    // A missing tool skips the test instead of failing it, and the message says which tool is
    // absent.
    if (const std::string missing = walkToolMissing(chromium, python); !missing.empty())
        GTEST_SKIP() << missing;

    testing_support::TempDir dir;
    const fs::path show = dir / "show";
    CShowProject project;
    project.bindToFile((show / "show.ini").string());
    // The names hold a space, bytes above ASCII, '#' and '%', which change meaning inside a URL
    // when left unescaped, so each page and picture link must be escaped to resolve; the video and
    // the JPEG add entries that are not GIFs.
    const std::vector<std::string> names = {"Blue Sky.gif",
                                            "S\xC3\xBC"
                                            "d 1.gif",
                                            "c#3.gif",
                                            "100%.gif",
                                            "clip.avi",
                                            "large.jpg"};
    // Each file is written before its entry is appended: GIFs at 90 x 60, the JPEG copied from the
    // test data, anything else as a four-byte stub.
    for (const std::string& name : names) {
        if (name.ends_with(".gif"))
            publish_test::writeGif(show / name, 90, 60);
        else if (name.ends_with(".jpg"))
            fs::copy_file(std::string(QUILLET_TEST_DATA_DIR) + "/imaging/large.jpg", show / name);
        else
            testing_support::writeFile(show / name, "RIFF");
        EXPECT_TRUE(
            project.appendEntry(CShowItem((show / name).string(), "About " + name, "", 'A', 0, 0)));
    }
    // The title and background pictures lie outside the show folder, and home.htm sits in the
    // temporary folder itself, one level above site, so the relative home link "../home.htm"
    // reaches it.
    publish_test::writeGif(dir / "art" / "title image.gif", 200, 40);
    publish_test::writeGif(dir / "art" / "paper.gif", 16, 16);
    testing_support::writeFile(dir / "home.htm", "<html><body>home</body></html>");

    WebShowExportRequest request;
    request.webImageList = buildWebImageList(project);
    request.settings.folder = dir.str("site");
    // The target folder exists before the export starts.
    fs::create_directories(request.settings.folder);
    request.settings.home = "../home.htm";
    request.settings.titleImage = dir.str("art/title image.gif");
    request.settings.backgroundImage = dir.str("art/paper.gif");
    request.settings.useBackgroundImage = true;
    // The description carries a CRLF line break.
    request.description = "A walk\r\nthrough the show";
    request.correctNames = GetParam();
    // Two template folders are given, the user's own before the shared one.
    request.templates = {(fs::path(userDataFolder()) / "web_template").string(),
                         std::string(QUILLET_SHARE_DIR) + "/quillet/web_template"};
    platform::SettingsStore store{"Quillet V3"};
    platform::ScriptedPrompter prompter;
    const WebShowExportResult result = exportWebShow(request, store, prompter);
    // Stops here rather than hand the walk script an empty page path.
    ASSERT_TRUE(result.generated);
    ASSERT_FALSE(result.indexPage.empty());

    // The ".." climbs from the test data folder to its parent and lexically_normal removes it:
    // /x/data/../editor/publish/walk_webshow.py becomes /x/editor/publish/walk_webshow.py.
    const std::string script =
        (fs::path(QUILLET_TEST_DATA_DIR) / ".." / "editor" / "publish" / "walk_webshow.py")
            .lexically_normal()
            .string();
    // The script gets the browser, the generated index page and the text "5", in that order.
    const auto walk =
        testing_support::runExecutable(python, {script, chromium, result.indexPage, "5"});
    // On failure both streams are printed, the error stream first.
    ASSERT_EQ(walk.exitCode, 0) << walk.err << walk.out;
    // The walk's output must name the home page as a file URL of dir/home.htm, which holds only if
    // "../home.htm" was resolved one level above the site folder.
    EXPECT_NE(walk.out.find("\"home\": \"file://" + dir.str("home.htm") + "\""), std::string::npos)
        << walk.out;
}

// testing::Bool() runs each test of the suite once with false and once with true.
INSTANTIATE_TEST_SUITE_P(NamesCorrectedOrNot, ChromiumWalk, ::testing::Bool());

// The responsive show with names a page must not take as markup, at 375 x 667, 1920 x 1080 and
// 3840 x 2160: links, pictures, the srcset candidate per width, no sideways scrolling, and the
// arrow keys through every page and back. QUILLET_WALK_SCREENSHOTS names a folder for pictures
// of the pages.
class ModernChromiumWalk : public ::testing::TestWithParam<bool> {};

TEST_P(ModernChromiumWalk, EveryWidthShowsEveryPictureAndTheKeysWalkTheShow) {
    const std::string chromium = findChromium();
    const std::string python = platform::findProgramOnPath("python3");
    if (const std::string missing = walkToolMissing(chromium, python); !missing.empty())
        GTEST_SKIP() << missing;

    testing_support::TempDir dir;
    const fs::path show = dir / "show";
    // fs::copy_file does not create missing folders, so the show folder is made before the first
    // picture is written into it.
    fs::create_directories(show);
    CShowProject project;
    project.bindToFile((show / "show.ini").string());
    // Pairs a file name in the show folder with the info text its entry gets.
    struct Picture {
        std::string name;
        std::string info;
    };
    // Each name or info holds quotes, angle brackets, ampersands or pipes, and one info tries to
    // close the caption and open a script, so a page that writes any of them unescaped changes its
    // own markup.
    const std::vector<Picture> pictures = {
        {"Wide View.jpg", "A wide view"},
        {"large.jpg", "Sea \"and\" <sky> & sand"},
        {"turned.jpg", "Stood up | by EXIF"},
        {"q\" x=\"1.gif", "</figcaption><script>document.title='x'</script>"},
        {"a<b>&c|d.gif", ""},
    };
    // 3000 x 2000 is wider than the largest step of the size ladder, so this picture is scaled
    // down at every step.
    platform::RgbaImage wide(3000, 2000, {40, 90, 160, 255});
    ASSERT_TRUE(platform::writeJpeg(wide, show / "Wide View.jpg"));
    fs::copy_file(std::string(QUILLET_TEST_DATA_DIR) + "/imaging/large.jpg", show / "large.jpg");
    fs::copy_file(std::string(QUILLET_TEST_DATA_DIR) + "/imaging/orientation-6.jpg",
                  show / "turned.jpg");
    // The two GIFs are picked by their position in pictures; reordering that list hands the GIF
    // content to other names.
    publish_test::writeGif(show / pictures[3].name, 300, 200);
    publish_test::writeGif(show / pictures[4].name, 90, 60);
    // Entries follow the order of pictures.
    for (const Picture& picture : pictures)
        EXPECT_TRUE(project.appendEntry(
            CShowItem((show / picture.name).string(), picture.info, "", 'A', 0, 0)));
    publish_test::writeGif(dir / "art" / "title image.gif", 200, 40);
    publish_test::writeGif(dir / "art" / "paper.gif", 16, 16);
    testing_support::writeFile(dir / "home.htm", "<html><body>home</body></html>");

    WebShowExportRequest request;
    request.pageTemplate = WebShowTemplate::Modern;
    request.webImageList = buildWebImageList(project);
    request.settings.folder = dir.str("site");
    fs::create_directories(request.settings.folder);
    request.settings.home = "../home.htm";
    // The show title holds an ampersand and quotes, so it too must be escaped wherever the pages
    // write it.
    request.settings.showTitle = "Walk & \"talk\"";
    request.settings.copyright = "(c) nobody";
    request.settings.titleImage = dir.str("art/title image.gif");
    request.settings.backgroundImage = dir.str("art/paper.gif");
    request.settings.useBackgroundImage = true;
    request.settings.frameWidth = 6;
    request.description = "A walk\r\nthrough the show";
    request.correctNames = GetParam();
    request.templates = {(fs::path(userDataFolder()) / "web_template").string(),
                         std::string(QUILLET_SHARE_DIR) + "/quillet/web_template"};
    platform::SettingsStore store{"Quillet V3"};
    platform::ScriptedPrompter prompter;
    const WebShowExportResult result = exportWebShow(request, store, prompter);
    // The outcome's message is printed when the export fails.
    ASSERT_TRUE(result.generated) << result.outcome.message();
    ASSERT_FALSE(result.indexPage.empty());

    const std::string script =
        (fs::path(QUILLET_TEST_DATA_DIR) / ".." / "editor" / "publish" / "walk_modern.py")
            .lexically_normal()
            .string();
    // The last argument is the number of pictures, 5 here, given as text.
    std::vector<std::string> arguments = {script, chromium, result.indexPage,
                                          std::to_string(pictures.size())};
    // The screenshot folder is passed only when the variable is set and not empty; otherwise the
    // script gets four arguments.
    if (const char* shots = std::getenv("QUILLET_WALK_SCREENSHOTS"); shots && *shots)
        arguments.push_back(shots);
    const auto walk = testing_support::runExecutable(python, arguments);
    ASSERT_EQ(walk.exitCode, 0) << walk.err << walk.out;
    // The output must mention the largest window size, so a walk that stopped before it fails here
    // even with exit code 0.
    EXPECT_NE(walk.out.find("3840x2160"), std::string::npos) << walk.out;
}

INSTANTIATE_TEST_SUITE_P(NamesCorrectedOrNot, ModernChromiumWalk, ::testing::Bool());
