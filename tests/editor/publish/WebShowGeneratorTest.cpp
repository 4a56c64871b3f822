// The web show generator: pages, links, substitutions, templates and its messages.
#include "editor/app/CQuilletApp.h"
#include "editor/publish/CWebShowGenerator.h"
#include "editor/publish/WebTemplates.h"
#include "editor/publish/WebText.h"
#include "editor/res/Strings.h"
#include "platform/ui/Prompter.h"

#include "tests/TestPaths.h"
#include "tests/editor/publish/WebShowFixtures.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quillet;
using publish_test::writeGif;
using testing_support::readFile;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// True when part occurs anywhere in text.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Pictures are written outside the web folder, which holds only what the generator produces. The
// inputs are the sample show "Trip" with a frame and a back link.
class WebShowGeneratorTest : public ::testing::Test {
protected:
    WebShowGeneratorTest() {
        fs::create_directories(web);
        inputs = publish_test::sampleWebShowInputs(web);
    }

    // Images of the given widths (10 pixels high) in the pictures folder, as list entries.
    std::vector<WebImageEntry> images(const std::vector<std::pair<std::string, int>>& files) {
        // Each picture is a GIF 10 pixels high, and its info text names the file, so a page's info
        // shows which image it belongs to.
        std::vector<WebImageEntry> list;
        for (const auto& [name, width] : files) {
            writeGif(pictures / name, width, 10);
            list.push_back({(pictures / name).string(), "info of " + name});
        }
        return list;
    }

    // Pages are read from the web folder by file name.
    std::string page(const std::string& name) const { return readFile(web / name); }

    // True on success; the failure's text is kept in failure.
    bool generate(const std::vector<WebImageEntry>& list) {
        // A fresh generator is made on each call. The index path is read even after a failure,
        // where it is expected to be empty.
        CWebShowGenerator generator;
        const platform::Result result = generator.generate(list, inputs);
        indexPath = generator.indexPagePath();
        // On success the message is expected to be empty.
        failure = result.message();
        return result.ok();
    }

    testing_support::TempDir dir;
    fs::path web = dir / "web";
    fs::path pictures = dir / "pictures";
    WebShowInputs inputs;
    std::string failure;
    std::string indexPath;
};

// Only regular files are taken, sorted by name, so the image subfolder is left out and the
// comparison does not depend on directory order.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Each image gives a page named after its base name, plus the index page. At the ends the links
// point to the page itself: one.htm's previous is one.htm, and three.htm's next is three.htm. A
// page also carries its title, its image, its info in the frame colour, the back link and the
// closing marker.
TEST_F(WebShowGeneratorTest, ThreeImagesGiveFourPagesThatLinkToThemselvesAtTheEnds) {
    ASSERT_TRUE(generate(images({{"one.gif", 100}, {"two.gif", 100}, {"three.gif", 100}})));
    EXPECT_EQ(failure, "");
    EXPECT_EQ(filesIn(web),
              (std::vector<std::string>{"one.htm", "show-index.htm", "three.htm", "two.htm"}));
    EXPECT_EQ(indexPath, (web / "show-index.htm").string());

    // The index's link to the first page uses the next button's picture but the first button's
    // label.
    const std::string altFirst = encodeForPage(text(kWebButtonFirst));
    // Builds the four navigation cells in order, each line ending in CRLF, with labels encoded for
    // the page.
    const auto navigation = [&](const std::string& first, const std::string& previous,
                                const std::string& next, const std::string& last) {
        return "<td><a href=\"" + first +
               "\"><img src=\"image/but_first.gif\" border=\"0\" alt=\"" + altFirst +
               "\"></a></td>\r\n" + "<td><a href=\"" + previous +
               "\"><img src=\"image/but_prev.gif\" border=\"0\" alt=\"" +
               encodeForPage(text(kWebButtonPrevious)) + "\"></a></td>\r\n" + "<td><a href=\"" +
               next + "\"><img src=\"image/but_next.gif\" border=\"0\" alt=\"" +
               encodeForPage(text(kWebButtonNext)) + "\"></a></td>\r\n" + "<td><a href=\"" + last +
               "\"><img src=\"image/but_last.gif\" border=\"0\" alt=\"" +
               encodeForPage(text(kWebButtonLast)) + "\"></a></td>\r\n";
    };
    EXPECT_TRUE(
        contains(page("one.htm"), navigation("one.htm", "one.htm", "two.htm", "three.htm")));
    EXPECT_TRUE(
        contains(page("two.htm"), navigation("one.htm", "one.htm", "three.htm", "three.htm")));
    EXPECT_TRUE(
        contains(page("three.htm"), navigation("one.htm", "two.htm", "three.htm", "three.htm")));
    EXPECT_TRUE(contains(page("two.htm"), "<title>two</title>"));
    EXPECT_TRUE(contains(page("two.htm"), "<img src=\"image/two.gif\" border=\"0\" alt=\"two\">"));
    EXPECT_TRUE(contains(page("two.htm"), "<font color=\"#FFFFFF\">info of two.gif</font>"));
    EXPECT_TRUE(
        contains(page("two.htm"), "<a href=\"../home.htm\"><img src=\"image/but_home.gif\""));
    EXPECT_TRUE(contains(page("two.htm"), "\r\n<!--ORVANE-->\r\n</body></html>\r\n"));

    const std::string index = page("show-index.htm");
    EXPECT_TRUE(contains(index, "<title>Trip</title>"));
    EXPECT_TRUE(
        contains(index, "<a href=\"one.htm\"><img src=\"image/but_next.gif\" border=\"0\" alt=\"" +
                            altFirst + "\"></a>"));
    EXPECT_TRUE(contains(index, "<img src=\"\" border=\"0\" alt=\"\">")) << "no title image";
    EXPECT_EQ(index.find('%'), std::string::npos) << "every placeholder was replaced";
    EXPECT_EQ(filesIn(web / "image"),
              (std::vector<std::string>{"but_first.gif", "but_home.gif", "but_last.gif",
                                        "but_next.gif", "but_prev.gif"}));
}

// a.gif and a.jpg share the page a.htm, which the later entry writes with its image. Navigation
// treats them as one page, so a.htm's next is c.htm and c.htm's previous is a.htm.
TEST_F(WebShowGeneratorTest, SameBaseNameWritesOnePageThatTheLaterImageWins) {
    ASSERT_TRUE(generate(images({{"a.gif", 100}, {"a.jpg", 100}, {"c.gif", 100}})));
    EXPECT_EQ(filesIn(web), (std::vector<std::string>{"a.htm", "c.htm", "show-index.htm"}));
    EXPECT_TRUE(contains(page("a.htm"), "image/a.jpg"));
    EXPECT_TRUE(contains(page("a.htm"), "<td><a href=\"c.htm\"><img src=\"image/but_next.gif\""));
    EXPECT_TRUE(contains(page("c.htm"), "<td><a href=\"a.htm\"><img src=\"image/but_prev.gif\""));
}

// The grey #808080 takes white text and #909090 takes black, both in the page style and in the
// index heading, so the switch lies between these two greys.
TEST_F(WebShowGeneratorTest, TextColourFollowsTheBackground) {
    const std::vector<WebImageEntry> list = images({{"a.gif", 10}, {"b.gif", 10}, {"c.gif", 10}});
    for (const auto& [background, text] :
         {std::pair{"#808080", "#FFFFFF"}, std::pair{"#909090", "#000000"}}) {
        inputs.backgroundColour = background;
        ASSERT_TRUE(generate(list));
        const std::string first = page("a.htm");
        EXPECT_TRUE(contains(first, std::string("bgcolor=\"") + background + "\"")) << background;
        EXPECT_TRUE(contains(
            first, std::string("p {font-family:Verdana,Arial,Helvetica; font-size:9pt; color=") +
                       text + ";}"))
            << background;
        EXPECT_TRUE(
            contains(page("show-index.htm"), std::string("<h3><FONT color=\"") + text + "\">"))
            << background;
    }
}

// The outer table is the image width plus the frame on both sides, so 200 + 2x20 = 240. The inner
// table is that width but at least 250, so 240 becomes 250 while 340 and 251 stay. A frame width
// that is not a number counts as 0, and an unreadable image gives 600 for both tables.
TEST_F(WebShowGeneratorTest, TableWidthsComeFromTheImageAndTheFrame) {
    struct Case {
        int imageWidth; // 0: not a picture
        const char* frameWidth;
        const char* table1;
        const char* table2;
    };
    const Case cases[] = {
        {200, "20", "240", "250"}, {300, "20", "340", "340"},
        {231, "10", "251", "251"}, {200, "abc", "200", "250"}, // not a number counts as 0
        {0, "20", "600", "600"},                               // unreadable image
    };
    for (const Case& c : cases) {
        // The middle image is rewritten in each case, and a.gif and z.gif give it neighbours on
        // both sides.
        if (c.imageWidth > 0)
            writeGif(pictures / "middle.gif", c.imageWidth, 5);
        else
            writeFile(pictures / "middle.gif", "not a picture");
        writeGif(pictures / "a.gif", 10, 5);
        writeGif(pictures / "z.gif", 10, 5);
        inputs.frameWidth = c.frameWidth;
        ASSERT_TRUE(generate({{(pictures / "a.gif").string(), ""},
                              {(pictures / "middle.gif").string(), ""},
                              {(pictures / "z.gif").string(), ""}}));
        const std::string middle = page("middle.htm");
        EXPECT_TRUE(contains(middle, std::string("<table width=\"") + c.table1 +
                                         "\" border=0 cellpadding=\"" + c.frameWidth +
                                         "\" cellspacing=0 bgcolor=\"#FFFFFF\""))
            << c.imageWidth << " " << c.frameWidth;
        EXPECT_TRUE(contains(middle, std::string("<table width=\"") + c.table2 +
                                         "\" border=\"0\" cellpadding=\"0\""))
            << c.imageWidth << " " << c.frameWidth;
    }
}

// The table takes the JPEG's full 1600 pixels, not the optimal size; a frame of 0 keeps the number
// equal to that width.
TEST_F(WebShowGeneratorTest, JpegWidthIsTheFullPictureWidth) {
    std::vector<WebImageEntry> list = images({{"a.gif", 10}, {"z.gif", 10}});
    fs::copy_file(std::string(QUILLET_TEST_DATA_DIR) + "/imaging/large.jpg",
                  pictures / "large.jpg");
    list.insert(list.begin() + 1, WebImageEntry{(pictures / "large.jpg").string(), ""});
    inputs.frameWidth = "0";
    ASSERT_TRUE(generate(list));
    EXPECT_TRUE(contains(page("large.htm"), "<table width=\"1600\""));
}

// UTF-8 in the title and info texts becomes numeric character references (é as &#233;, ö as
// &#246;), and each CRLF becomes <BR>. The other pages keep their own info.
TEST_F(WebShowGeneratorTest, UserTextsAreEncodedAndLineBreaksBecomeBr) {
    inputs.showTitle = "Caf\xC3\xA9";
    inputs.description = "First line\r\nSecond line";
    std::vector<WebImageEntry> list = images({{"a.gif", 10}, {"b.gif", 10}, {"c.gif", 10}});
    list[0] = {(pictures / "a.gif").string(), "Line one\r\nLine tw\xC3\xB6"};
    ASSERT_TRUE(generate(list));
    const std::string index = page("show-index.htm");
    EXPECT_TRUE(contains(index, "<title>Caf&#233;</title>"));
    EXPECT_TRUE(contains(index, ">First line<BR>Second line<"));
    EXPECT_TRUE(contains(page("a.htm"), ">Line one<BR>Line tw&#246;<"));
    EXPECT_TRUE(contains(page("b.htm"), ">info of b.gif<"));
}

// A file name goes into URLs, where "&" is percent-encoded as %26, and into page text, where "&"
// becomes &amp; and quotes become &quot;, so the quoted name stays text. "|" is left as it is in a
// link, and the page's own file keeps the raw name.
TEST_F(WebShowGeneratorTest, FileNamesStayTextAndLinksWhateverTheyHold) {
    const std::string hostile = "q\" onload=\"alert(1)\" x=\"";
    std::vector<WebImageEntry> list =
        images({{"a&copy.gif", 10}, {hostile + ".gif", 10}, {"b|c.gif", 10}});
    list[1].info = "typed by the user"; // info texts may carry markup; names may not
    ASSERT_TRUE(generate(list));

    const std::string first = page("a&copy.htm");
    EXPECT_TRUE(contains(first, "image/a%26copy.gif")) << first;
    // Links to the page itself use the encoded form, not the raw name.
    EXPECT_FALSE(contains(first, "a&copy.htm"));
    EXPECT_TRUE(contains(first, "<title>a&amp;copy</title>"));

    const std::string middle = page(hostile + ".htm");
    EXPECT_FALSE(contains(middle, "onload=\"")) << middle;
    EXPECT_TRUE(contains(middle, "q&quot; onload=&quot;alert(1)&quot; x=&quot;"));
    EXPECT_TRUE(contains(middle, "href=\"a%26copy.htm\""));
    EXPECT_TRUE(contains(middle, "href=\"b|c.htm\""));

    // "|" in a name keeps the image and its own info text.
    EXPECT_TRUE(contains(page("b|c.htm"), ">info of b|c.gif<"));
}

// "(c)" or "(C)" becomes &copy; only between two blanks; after a comma or before a letter it stays
// as typed.
TEST_F(WebShowGeneratorTest, CopyrightSignNeedsABlankOnBothSides) {
    inputs.copyright = "Copyright (c) John Doe,(C) Jane (c)Nobody";
    ASSERT_TRUE(generate(images({{"a.gif", 10}, {"b.gif", 10}, {"c.gif", 10}})));
    EXPECT_TRUE(contains(page("show-index.htm"), ">Copyright &copy; John Doe,(C) Jane (c)Nobody<"));
    inputs.copyright = "x (C) y";
    ASSERT_TRUE(generate(images({{"a.gif", 10}, {"b.gif", 10}, {"c.gif", 10}})));
    EXPECT_TRUE(contains(page("show-index.htm"), ">x &copy; y<"));
}

// Each placeholder is replaced once, in a fixed order. A placeholder typed into a value stays as
// text unless its own pass comes later, so the title's %SHOWTITLE% survives.
TEST_F(WebShowGeneratorTest, PlaceholderTypedIntoAValueIsInsertedOnceOrByALaterPass) {
    inputs.showTitle = "%SHOWTITLE%";
    std::vector<WebImageEntry> list = images({{"a.gif", 10}, {"b.gif", 10}, {"c.gif", 10}});
    list[1] = {(pictures / "b.gif").string(), "back to %HOME% or %INFO_TEXT%"};
    ASSERT_TRUE(generate(list));
    EXPECT_TRUE(contains(page("show-index.htm"), "<title>%SHOWTITLE%</title>"));
    // %HOME% comes after %INFO_TEXT% in the order, so it is replaced; %INFO_TEXT% is not.
    EXPECT_TRUE(contains(page("b.htm"), ">back to ../home.htm or %INFO_TEXT%<"));
}

// Title and background images are copied into the image folder under their own names and linked
// there, with the blank in "title pic.gif" written as %20 in the URL.
TEST_F(WebShowGeneratorTest, TitleAndBackgroundImagesAreCopiedAndLinked) {
    writeGif(dir / "art" / "title pic.gif", 50, 20);
    writeGif(dir / "art" / "paper.gif", 8, 8);
    inputs.titleImage = (dir / "art" / "title pic.gif").string();
    inputs.backgroundImage = (dir / "art" / "paper.gif").string();
    ASSERT_TRUE(generate(images({{"a.gif", 10}, {"b.gif", 10}, {"c.gif", 10}})));
    EXPECT_EQ(readFile(web / "image" / "title pic.gif"), readFile(dir / "art" / "title pic.gif"));
    EXPECT_TRUE(fs::exists(web / "image" / "paper.gif"));
    EXPECT_TRUE(contains(page("show-index.htm"),
                         "<img src=\"image/title%20pic.gif\" border=\"0\" alt=\"\">"));
    EXPECT_TRUE(contains(page("b.htm"), "vlink=\"#FF0000\"  background=\"image/paper.gif\" >"));

    // A title image that already lies in the image folder stays as it is.
    inputs.titleImage = (web / "image" / "title pic.gif").string();
    // The title image is now the copy in the image folder, so it is linked without being copied
    // onto itself, and its bytes are unchanged.
    ASSERT_TRUE(generate(images({{"a.gif", 10}, {"b.gif", 10}, {"c.gif", 10}})));
    EXPECT_EQ(readFile(web / "image" / "title pic.gif"), readFile(dir / "art" / "title pic.gif"));
}

// An unreachable project folder is named in the message and not created. Fewer than three images
// give the three-part message with the count. Neither case writes a file or sets an index path.
TEST_F(WebShowGeneratorTest, MissingFolderAndTooFewImagesAreReportedAndWriteNothing) {
    inputs.projectFolder = (dir / "gone").string();
    EXPECT_FALSE(generate(images({{"a.gif", 10}, {"b.gif", 10}, {"c.gif", 10}})));
    EXPECT_EQ(failure, textWith(kWebFolderInaccessible, (dir / "gone").string()));
    EXPECT_FALSE(fs::exists(dir / "gone"));

    inputs.projectFolder = web.string();
    EXPECT_FALSE(generate(images({{"a.gif", 10}, {"b.gif", 10}})));
    EXPECT_EQ(failure, std::string(text(kWebShowNeedsThreeImages)) +
                           textWith(kWebShowImageCount, "2") +
                           std::string(text(kWebShowImageFormats)));
    EXPECT_TRUE(filesIn(web).empty());
    EXPECT_TRUE(indexPath.empty());
}

// A page that cannot be written is no success: the run stops and says which page and why.
TEST_F(WebShowGeneratorTest, APageThatCannotBeWrittenFailsTheRunWithItsReason) {
    // Pages are written in list order and the run stops at the first one that fails, so three.htm
    // is not written and the message names the path of two.htm.
    fs::create_directories(web / "two.htm"); // a folder takes the page's place
    EXPECT_FALSE(generate(images({{"one.gif", 10}, {"two.gif", 10}, {"three.gif", 10}})));
    EXPECT_TRUE(contains(failure, (web / "two.htm").string())) << failure;
    EXPECT_FALSE(fs::exists(web / "three.htm"));
}

// A file at the path of the user's template folder makes the templates unusable; the message names
// the image page template and the run writes nothing.
TEST_F(WebShowGeneratorTest, UnusableTemplatesEndTheRunAndSayWhich) {
    // The user's template folder cannot be made: a file stands in its place.
    writeFile(dir / "blocked", "x");
    inputs.templates.user = (dir / "blocked").string();
    EXPECT_FALSE(generate(images({{"a.gif", 10}, {"b.gif", 10}, {"c.gif", 10}})));
    EXPECT_EQ(failure, textWith(kWebTemplateUnavailable, kImagePageTemplateFile));
    EXPECT_TRUE(filesIn(web).empty());
    EXPECT_TRUE(indexPath.empty());
}

// Both installed templates match the built-in texts exactly and start with the HTML 4.01 doctype
// and head in CRLF lines. Each ends with the closing marker in one of two forms, is at least as
// long as the restore limit, and never holds two LF characters in a row.
TEST(WebTemplates, InstalledCopiesAreTheBuiltInTextsByteForByte) {
    const std::string installed = std::string(QUILLET_SHARE_DIR) + "/quillet/web_template/";
    EXPECT_EQ(readFile(installed + "web_template.htm"), builtInImagePageTemplate());
    EXPECT_EQ(readFile(installed + "web_tempindex.htm"), builtInIndexPageTemplate());
    for (const std::string* text : {&builtInImagePageTemplate(), &builtInIndexPageTemplate()}) {
        EXPECT_TRUE(text->starts_with(
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
            "\"http://www.w3.org/TR/html4/transitional.dtd\">\r\n<html><head>\r\n"));
        EXPECT_TRUE(
            text->ends_with("<!--ORVANE-->\r\n</body></html>\r\n") ||
            text->ends_with("<tr><td><!--ORVANE--></td></tr>\r\n</table>\r\n</body></html>\r\n"));
        EXPECT_GE(text->size(), kTemplateRestoreBelow);
        EXPECT_EQ(text->find("\n\n"), std::string::npos);
    }
}

// The user's templates are copied from the built-in texts when missing or shorter than 750 bytes.
// Once they reach 750 they are used as they stand, even with no placeholders, and the page is then
// the template's text unchanged.
TEST_F(WebShowGeneratorTest, TemplatesAreRestoredWhenMissingOrCutAndKeptWhenWhole) {
    const fs::path user = inputs.templates.user;
    const auto list = images({{"a.gif", 10}, {"b.gif", 10}, {"c.gif", 10}});

    // The first run seeds the user's folder from the installed copy.
    ASSERT_TRUE(generate(list));
    EXPECT_EQ(readFile(user / "web_template.htm"), builtInImagePageTemplate());
    EXPECT_EQ(readFile(user / "web_tempindex.htm"), builtInIndexPageTemplate());

    // Deleted or cut below 750 bytes: the built-in text comes back.
    fs::remove(user / "web_template.htm");
    // 749 bytes is one below the limit, so this file is restored.
    writeFile(user / "web_tempindex.htm", builtInIndexPageTemplate().substr(0, 749));
    ASSERT_TRUE(generate(list));
    EXPECT_EQ(readFile(user / "web_template.htm"), builtInImagePageTemplate());
    EXPECT_EQ(readFile(user / "web_tempindex.htm"), builtInIndexPageTemplate());

    // A user's template of 750 bytes is used as it stands, even without placeholders.
    const std::string own = "<html><body>" + std::string(750 - 26, 'x') + "</body></html>";
    ASSERT_EQ(own.size(), 750u);
    writeFile(user / "web_template.htm", own);
    ASSERT_TRUE(generate(list));
    EXPECT_EQ(page("b.htm"), own);
    EXPECT_EQ(readFile(user / "web_template.htm"), own);
}

// A button in the user's template folder replaces the installed one of the same name; the other
// buttons still come from the installed folder.
TEST_F(WebShowGeneratorTest, ButtonsOfTheUsersFolderWinOverTheInstalledOnes) {
    const fs::path user = inputs.templates.user;
    writeGif(user / "but_home.gif", 7, 7);
    ASSERT_TRUE(generate(images({{"a.gif", 10}, {"b.gif", 10}, {"c.gif", 10}})));
    EXPECT_EQ(readFile(web / "image" / "but_home.gif"), readFile(user / "but_home.gif"));
    EXPECT_EQ(readFile(web / "image" / "but_next.gif"),
              readFile(fs::path(inputs.templates.installed) / "but_next.gif"));
}
