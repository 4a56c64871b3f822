// The responsive web show: the picture sizes, the pages' names and texts, and the other
// template staying as it was.
#include "editor/publish/ModernWebShow.h"
#include "editor/app/CQuilletApp.h"
#include "editor/publish/CWebShowGenerator.h"
#include "editor/publish/WebShowExport.h"
#include "editor/publish/WebText.h"
#include "editor/res/Strings.h"
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/JpegWriter.h"

#include "tests/TestPaths.h"
#include "tests/editor/publish/WebShowFixtures.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace quillet;
using publish_test::writeGif;
using testing_support::readFile;
namespace fs = std::filesystem;

namespace {

// True when part appears anywhere in text.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Counts occurrences, overlapping ones included, since each search restarts one character after
// the last match: count("aaa", "aa") is 2.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Lists only the regular files directly in folder, so subfolders such as image are left out,
// sorted so that comparisons do not depend on directory order.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A picture that is missing or cannot be decoded gives a value-initialised PixelSize instead of
// stopping the test.
platform::PixelSize sizeOf(const fs::path& picture) {
    const auto decoded = platform::decodeImageFile(picture);
    return decoded ? decoded.decoded->image.size() : platform::PixelSize{};
}

class ModernWebShowTest : public ::testing::Test {
protected:
    // Each test starts with a web folder holding image, the sample inputs, a frame 4 pixels wide
    // and the responsive template; the classic test switches the template back.
    ModernWebShowTest() {
        fs::create_directories(web / "image");
        inputs = publish_test::sampleWebShowInputs(web);
        inputs.frameWidth = "4";
        inputs.pageTemplate = WebShowTemplate::Modern;
    }

    // A GIF web copy in the image folder, as the export leaves it.
    WebImageEntry gif(const std::string& name, int width, int height, std::string info = {}) {
        writeGif(web / "image" / name, width, height);
        // An empty info gives "info of <name>", so a test can pass its own text or rely on that
        // default.
        return {(web / "image" / name).string(), info.empty() ? "info of " + name : info};
    }
    // Copies a test picture into the image folder under a new name, overwriting any file left
    // there, and gives it the default info text.
    WebImageEntry copyOf(const std::string& testData, const std::string& name) {
        fs::copy_file(fs::path(QUILLET_TEST_DATA_DIR) / "imaging" / testData, web / "image" / name,
                      fs::copy_options::overwrite_existing);
        return {(web / "image" / name).string(), "info of " + name};
    }

    // A fresh generator per call; the index path and message are kept even on failure, so that
    // assertions can print failure.
    bool generate(const std::vector<WebImageEntry>& list) {
        CWebShowGenerator generator;
        const platform::Result result = generator.generate(list, inputs);
        indexPath = generator.indexPagePath();
        failure = result.message();
        return result.ok();
    }

    // Pages are read from the web folder by bare file name.
    std::string page(const std::string& name) const { return readFile(web / name); }

    // dir is declared before web, so it is built first and web can be derived from it.
    testing_support::TempDir dir;
    fs::path web = dir / "web";
    WebShowInputs inputs;
    std::string failure;
    std::string indexPath;
};

} // namespace

// The expected ladders show the rule: steps of 640, 1280 and 2560 pixels on the long side, each no
// larger than the picture, then the picture's own size when it is below 2560 and not already a
// step, with the short side scaled and rounded. For 3000 x 2000: 2000 * 640 / 3000 = 426.7 gives
// 427, 853.3 gives 853, 1706.7 gives 1707, and 3000 itself is dropped. A 0 x 0 picture gets no
// ladder.
TEST(ModernWebShowSizes, TheLadderNeverEnlargesAndKeepsTheProportions) {
    struct Case {
        WebImageSize upright;
        std::vector<WebImageSize> ladder;
    };
    const Case cases[] = {
        {{90, 60}, {{90, 60}}},                                  // small: its own size only
        {{640, 480}, {{640, 480}}},                              // exactly the first size
        {{641, 481}, {{640, 480}, {641, 481}}},                  // just above it
        {{1600, 1200}, {{640, 480}, {1280, 960}, {1600, 1200}}}, // its own size on top
        {{3000, 2000}, {{640, 427}, {1280, 853}, {2560, 1707}}}, // cut at the largest size
        {{1200, 1600}, {{480, 640}, {960, 1280}, {1200, 1600}}}, // upright: the height is long
        {{2560, 2560}, {{640, 640}, {1280, 1280}, {2560, 2560}}},
        {{5000, 10}, {{640, 1}, {1280, 3}, {2560, 5}}}, // a strip keeps a pixel at least
        {{0, 0}, {}},
    };
    // SCOPED_TRACE names the failing case by its size.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.upright.width) + "x" + std::to_string(c.upright.height));
        EXPECT_EQ(modernSizeLadder(c.upright), c.ladder);
        // Besides the exact ladder, no step may be wider or taller than the picture itself.
        for (const WebImageSize& size : c.ladder) {
            EXPECT_LE(size.width, c.upright.width);
            EXPECT_LE(size.height, c.upright.height);
        }
    }
    // A picture smaller than the thumbnail side keeps its size; 1600 x 1200 comes out as 400 x
    // 300, its long side brought to 400.
    EXPECT_EQ(scaledToLongSide({90, 60}, kModernThumbnailSide), (WebImageSize{90, 60}));
    EXPECT_EQ(scaledToLongSide({1600, 1200}, kModernThumbnailSide), (WebImageSize{400, 300}));
}

TEST_F(ModernWebShowTest, PicturesAreMadeInTheirSizesUprightAndNeverEnlarged) {
    // 3000 x 2000 written by the program's own writer, so that all three sizes are made.
    platform::RgbaImage wide(3000, 2000, {200, 40, 40, 255});
    ASSERT_TRUE(platform::writeJpeg(wide, web / "image" / "wide.jpg"));
    // The list mixes a copied JPEG, the orientation test JPEG under another name, a small GIF and
    // the wide JPEG written above.
    const std::vector<WebImageEntry> list = {copyOf("large.jpg", "large.jpg"),
                                             copyOf("orientation-6.jpg", "turned.jpg"),
                                             gif("small.gif", 90, 60),
                                             {(web / "image" / "wide.jpg").string(), "wide"}};
    // The copy's bytes are read before generating, to show afterwards that the sized pictures are
    // made beside it and the copy itself is not rewritten.
    const std::string largeCopy = readFile(web / "image" / "large.jpg");
    ASSERT_TRUE(generate(list)) << failure;
    EXPECT_EQ(readFile(web / "image" / "large.jpg"), largeCopy)
        << "the web copies stay as they are";

    struct Case {
        std::string file;
        platform::PixelSize size;
    };
    // Each sized picture goes into a folder named by its width under image, thumbnails into thumb,
    // and GIFs come out as PNG. A 400 thumbnail side makes 3000 x 2000 into 400 x 267, while 90 x
    // 60 and 32 x 48 are smaller and keep their size.
    const Case cases[] = {
        {"640/large.jpg", {640, 480}},    {"1280/large.jpg", {1280, 960}},
        {"1600/large.jpg", {1600, 1200}}, {"thumb/large.jpg", {400, 300}},
        {"640/wide.jpg", {640, 427}},     {"1280/wide.jpg", {1280, 853}},
        {"2560/wide.jpg", {2560, 1707}},  {"thumb/wide.jpg", {400, 267}},
        {"32/turned.jpg", {32, 48}},      {"thumb/turned.jpg", {32, 48}}, // stored 48 x 32, turned
        {"90/small.png", {90, 60}},       {"thumb/small.png", {90, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(sizeOf(web / "image" / c.file), c.size);
    }
    // No step above a picture's size is made: small.gif is 90 wide, large.jpg stops at 1600, and
    // the turned picture's folder is named by its upright width 32, not its stored 48.
    for (const char* never : {"640/small.png", "2560/large.jpg", "48/turned.jpg"})
        EXPECT_FALSE(fs::exists(web / "image" / never)) << never;

    // The made picture shows what the viewer shows: the same colours where they are upright.
    const auto upright = platform::decodeImageFile(web / "image" / "turned.jpg");
    const auto made = platform::decodeImageFile(web / "image" / "32/turned.jpg");
    ASSERT_TRUE(upright && made);
    // One point in each quarter of the 32 x 48 picture, read at the same place from the decoded
    // source and the made copy; a sum of channel differences up to 40 leaves room for JPEG's lossy
    // compression.
    for (const auto& [x, y] : {std::pair{8, 12}, {24, 12}, {8, 36}, {24, 36}}) {
        const platform::Rgba a = upright.decoded->image.pixel(x, y);
        const platform::Rgba b = made.decoded->image.pixel(x, y);
        EXPECT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 40)
            << x << "," << y;
    }

    // The picture page lists every ladder step with its width, gives sizes that stop at the
    // picture's own 1600 pixels, and sets width and height to that largest step.
    const std::string large = page("large.htm");
    EXPECT_TRUE(contains(large, "srcset=\"image/640/large.jpg 640w, image/1280/large.jpg "
                                "1280w, image/1600/large.jpg 1600w\""))
        << large;
    EXPECT_TRUE(contains(large, "sizes=\"(max-width: 1600px) 100vw, 1600px\""));
    EXPECT_TRUE(contains(large, "width=\"1600\" height=\"1200\""));
    // The turned picture's page gives the upright 32 x 48, not the stored size.
    EXPECT_TRUE(contains(page("turned.htm"), "width=\"32\" height=\"48\""));
    // The overview's thumbnail lists the 400 thumbnail first, then the 640 and 1280 steps but not
    // the 1600 one.
    EXPECT_TRUE(contains(page("show-index.htm"),
                         "src=\"image/thumb/large.jpg\" srcset=\"image/thumb/large.jpg 400w, "
                         "image/640/large.jpg 640w, image/1280/large.jpg 1280w\""));
}

TEST_F(ModernWebShowTest, PagesAreHtml5WithTheShowsSettingsAndPlainLinks) {
    inputs.description = "First line\r\nSecond line";
    inputs.backgroundImage = (dir / "art" / "paper.gif").string();
    inputs.titleImage = (dir / "art" / "title.gif").string();
    writeGif(dir / "art" / "paper.gif", 8, 8);
    writeGif(dir / "art" / "title.gif", 200, 40);
    ASSERT_TRUE(
        generate({gif("one.gif", 100, 50), gif("two.gif", 100, 50), gif("three.gif", 100, 50)}))
        << failure;
    EXPECT_EQ(indexPath, (web / "show-index.htm").string());
    // Pictures go under image, so the top folder holds only the overview, one page per picture,
    // the style sheet and the script.
    EXPECT_EQ(filesIn(web), (std::vector<std::string>{"modern.css", "modern.js", "one.htm",
                                                      "show-index.htm", "three.htm", "two.htm"}));

    // The expected lang follows the build's language: 'G' builds give "de", all others "en".
    const std::string lang = buildLanguage() == 'G' ? "de" : "en";
    const std::string index = page("show-index.htm");
    const std::string two = page("two.htm");
    // The same checks run on the overview and on a picture page.
    for (const std::string* text : {&index, &two}) {
        EXPECT_TRUE(text->starts_with("<!DOCTYPE html>\n<html lang=\"" + lang + "\">\n"));
        EXPECT_TRUE(contains(*text, "<meta charset=\"utf-8\">"));
        EXPECT_TRUE(contains(*text, "name=\"viewport\""));
        EXPECT_TRUE(contains(*text, "--bg:#000000;--fg:#FFFFFF;"));
        // The 4 comes from the fixture's frameWidth.
        EXPECT_TRUE(contains(*text, "--frame:#FFFFFF;--frame-width:4px"));
        // The background picture is copied into image and named relatively, as the exists checks
        // below confirm.
        EXPECT_TRUE(contains(*text, "body{background-image:url(\"image/paper.gif\")}"));
        EXPECT_FALSE(contains(*text, "http:")) << "nothing is loaded from outside the folder";
        EXPECT_FALSE(contains(*text, "https:"));
        // Every byte is below 0x80, so text beyond ASCII has to reach the page as character
        // references, as the hostile-names test shows with "&#233;".
        EXPECT_TRUE(std::all_of(text->begin(), text->end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    }
    EXPECT_TRUE(contains(index, "<title>Trip</title>"));
    EXPECT_TRUE(contains(index, "<h1>Trip</h1>"));
    EXPECT_TRUE(
        contains(index, "<img class=\"title-image\" src=\"image/title.gif\" alt=\"Trip\">"));
    EXPECT_TRUE(contains(index, "<p class=\"description\">First line<BR>Second line</p>"));
    EXPECT_TRUE(contains(index, "Copyright &copy; John Doe"));
    // One list item per picture.
    EXPECT_EQ(count(index, "<li><a href=\""), 3u);
    // The button labels are the program's texts run through encodeForPage, so the check holds in
    // either language.
    EXPECT_TRUE(contains(index, "href=\"../home.htm\" aria-label=\"" +
                                    encodeForPage(text(kWebButtonHome)) + "\""));
    EXPECT_TRUE(fs::exists(web / "image" / "paper.gif"));
    EXPECT_TRUE(fs::exists(web / "image" / "title.gif"));

    // Every picture page: first, previous, all pictures, next and last as named plain links.
    EXPECT_TRUE(contains(two, "<title>Trip &#8211; 2 / 3</title>"));
    // On page two the first and previous links both go to one.htm; only rel="prev" and the label
    // tell them apart.
    EXPECT_TRUE(contains(two, "class=\"button\" href=\"one.htm\" aria-label=\"" +
                                  encodeForPage(text(kWebButtonFirst)) + "\""));
    EXPECT_TRUE(contains(two, "class=\"button\" href=\"one.htm\" rel=\"prev\" aria-label=\"" +
                                  encodeForPage(text(kWebButtonPrevious)) + "\""));
    EXPECT_TRUE(contains(two, "class=\"button\" href=\"show-index.htm\" aria-label=\"" +
                                  encodeForPage(text(kWebButtonOverview)) + "\""));
    EXPECT_TRUE(contains(two, "class=\"button\" href=\"three.htm\" rel=\"next\" aria-label=\"" +
                                  encodeForPage(text(kWebButtonNext)) + "\""));
    EXPECT_TRUE(contains(two, "class=\"button\" href=\"three.htm\" aria-label=\"" +
                                  encodeForPage(text(kWebButtonLast)) + "\""));
    // Page two preloads the next picture's sizes: a 100 x 50 GIF has only its own 100-pixel step,
    // written as PNG.
    EXPECT_TRUE(contains(two, "data-preload-srcset=\"image/100/three.png 100w\""));
    EXPECT_TRUE(contains(two, "alt=\"info of two.gif\""));
    EXPECT_TRUE(contains(two, "<figcaption class=\"panel\">info of two.gif</figcaption>"));
    EXPECT_TRUE(contains(two, "<script src=\"modern.js\"></script>"));
    EXPECT_TRUE(contains(page("one.htm"), "class=\"button\" href=\"one.htm\" aria-label=\"" +
                                              encodeForPage(text(kWebButtonPrevious)) + "\""))
        << "the first page's previous link stays on it";
    // The last page has no next picture, so it preloads nothing.
    EXPECT_FALSE(contains(page("three.htm"), "data-preload-srcset"));
}

TEST_F(ModernWebShowTest, HostileNamesAndTextsCannotChangeTheMarkup) {
    struct Case {
        std::string name;     // the web copy's file name
        std::string info;     // its info text
        std::string page;     // the page's link
        std::string alt;      // the alt text as written
        std::string srcStart; // the first picture size's link
    };
    // In page and picture links '"' becomes %22, a space %20, '<' %3C, '>' %3E and '&' %26, while
    // '|', '=' and brackets stay as they are. Alt texts are HTML-escaped once, so "&amp;" in an
    // info becomes "&amp;amp;" and shows as typed, and the two bytes after "p|q " become one
    // numeric reference.
    const Case cases[] = {
        {"q\" onload=\"alert(1)\" x=\".gif", "a \"quoted\" text",
         "q%22%20onload=%22alert(1)%22%20x=%22.htm", "a &quot;quoted&quot; text",
         "image/10/q%22%20onload=%22alert(1)%22%20x=%22.png"},
        {"x<b>y.gif", "<script>alert(1)</script>", "x%3Cb%3Ey.htm",
         "&lt;script&gt;alert(1)&lt;/script&gt;", "image/10/x%3Cb%3Ey.png"},
        {"r&d.gif", "R&D &amp; more", "r%26d.htm", "R&amp;D &amp;amp; more", "image/10/r%26d.png"},
        {"b|c.gif", "p|q \xC3\xA9", "b|c.htm", "p|q &#233;", "image/10/b|c.png"},
    };
    // Each case is a 10 x 10 GIF with its own info text, so its first and only ladder step is the
    // 10 folder.
    std::vector<WebImageEntry> list;
    for (const Case& c : cases)
        list.push_back(gif(c.name, 10, 10, c.info));
    ASSERT_TRUE(generate(list)) << failure;

    const std::string index = page("show-index.htm");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page file is found through pageBaseName, so the test does not fix how a hostile name
        // maps to a file on disk.
        const std::string text = page(pageBaseName(c.name) + ".htm");
        EXPECT_TRUE(contains(text, "alt=\"" + c.alt + "\"")) << text;
        EXPECT_TRUE(contains(index, "alt=\"" + c.alt + "\""));
        // The overview links to each page with the same encoded link.
        EXPECT_TRUE(contains(index, "<li><a href=\"" + c.page + "\">"));
        EXPECT_TRUE(contains(text, "src=\"" + c.srcStart + "\""));
        // The markup is the same for every name: one picture, five links, no stray tags.
        EXPECT_EQ(count(text, "<img "), 1u);
        EXPECT_EQ(count(text, "<a "), 5u);
        // The single script is the page's modern.js include, so any script in the info text must
        // have been escaped.
        EXPECT_EQ(count(text, "<script"), 1u);
        EXPECT_FALSE(contains(text, "onload=\""));
        // Quotes must come in pairs: an odd count means an unescaped quote closed an attribute
        // early.
        EXPECT_EQ(count(text, "\"") % 2, 0u) << "an attribute ended early";
    }
    // Four cases give four pictures on the overview, beside the one script include.
    EXPECT_EQ(count(index, "<img "), 4u);
    EXPECT_EQ(count(index, "<script"), 1u);
}

TEST_F(ModernWebShowTest, TheClassicTemplateStaysTheDefaultAndUnchanged) {
    const std::vector<WebImageEntry> list = {gif("one.gif", 100, 50), gif("two.gif", 100, 50),
                                             gif("three.gif", 100, 50)};
    // Both the generator's inputs and the export request default to the classic look.
    EXPECT_EQ(WebShowInputs().pageTemplate, WebShowTemplate::Classic);
    EXPECT_EQ(WebShowExportRequest().pageTemplate, WebShowTemplate::Classic);
    // Undoes the fixture's switch to the responsive template.
    inputs.pageTemplate = WebShowInputs().pageTemplate;
    ASSERT_TRUE(generate(list)) << failure;
    // The classic show writes only pages at the top, no style sheet or script.
    EXPECT_EQ(filesIn(web),
              (std::vector<std::string>{"one.htm", "show-index.htm", "three.htm", "two.htm"}));
    // The image folder holds the five button pictures beside the GIF copies.
    EXPECT_EQ(
        filesIn(web / "image"),
        (std::vector<std::string>{"but_first.gif", "but_home.gif", "but_last.gif", "but_next.gif",
                                  "but_prev.gif", "one.gif", "three.gif", "two.gif"}));
    // The classic page is the built-in template with its placeholders filled in.
    const std::string two = page("two.htm");
    EXPECT_TRUE(
        two.starts_with("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\""));
    // The table width is the picture plus the frame on both sides: 100 + 4 + 4 = 108.
    EXPECT_TRUE(contains(two, "<table width=\"108\" border=0 cellpadding=\"4\""));
    // Classic pages end in CRLF lines, while the responsive pages start with LF lines.
    EXPECT_TRUE(contains(two, "\r\n<!--ORVANE-->\r\n</body></html>\r\n"));
}

TEST(ModernWebShowNames, TemplateNamesAndPictureNames) {
    EXPECT_EQ(webShowTemplateFromName("classic"), WebShowTemplate::Classic);
    EXPECT_EQ(webShowTemplateFromName("modern"), WebShowTemplate::Modern);
    // Only the exact lowercase names are known; another case, a trailing space, an empty string or
    // any other name gives nullopt.
    for (const char* other : {"", "Modern", "modern ", "html5"})
        EXPECT_EQ(webShowTemplateFromName(other), std::nullopt) << other;

    struct Case {
        std::string copy;
        int width;
        std::string picture;
        std::string thumbnail;
    };
    // JPEG copies keep their name and its case; anything else gets .png in place of its last
    // extension only, so "a.b.gif" keeps "a.b", or appended when there is none.
    const Case cases[] = {
        {"beach.jpg", 1280, "1280/beach.jpg", "thumb/beach.jpg"},
        {"Beach.JPEG", 640, "640/Beach.JPEG", "thumb/Beach.JPEG"},
        {"anim.gif", 90, "90/anim.png", "thumb/anim.png"},
        {"a.b.gif", 10, "10/a.b.png", "thumb/a.b.png"},
        {"noext", 10, "10/noext.png", "thumb/noext.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(modernPictureName(c.copy, c.width), c.picture);
        EXPECT_EQ(modernThumbnailName(c.copy), c.thumbnail);
    }
}
