// The web image list: which show entries it takes, and its rewrite after the copy run.
#include "editor/publish/WebImageList.h"
#include "editor/model/CShowProject.h"

#include <gtest/gtest.h>

using namespace quillet;

// The whole path is checked, not just the extension, and case is ignored: a "JPG" folder admits a
// PNG and "a.JPEG" counts. "x.gif" is refused because its match starts at the second character,
// while "/x.gif" moves it to the third and is taken.
TEST(WebImageList, TakesPathsWithGifOrJpgFromTheThirdCharacterOn) {
    const std::pair<const char*, bool> cases[] = {
        {"C:\\JPG\\x.png", true}, // the folder's name decides
        {"/photos/x.bmp", false},   {"/photos/a.gif", true},
        {"/photos/a.JPEG", true},   {"/photos/clip.avi", false},
        {"/photos/sub.ini", false}, {"a.jpg", true}, // "JPG" at position 2
        {"x.gif", false},                            // ".GIF" at position 1 only
        {"/x.gif", true},           {"jpg", false},
        {"/scrambled.XGP", false},
    };
    for (const auto& [path, taken] : cases)
        EXPECT_EQ(isWebImagePath(path), taken) << path;
}

// Relative entries are resolved against the folder of the file the project is bound to.
// Non-picture entries such as the AVI are dropped, and info texts pass through unchanged, markup
// and "|" included.
TEST(WebImageList, BuildsPathAndInfoEntriesInShowOrder) {
    CShowProject project;
    // Binding gives the project the folder "/shows/trip", which turns "pics/b.GIF" into
    // "/shows/trip/pics/b.GIF".
    project.bindToFile("/shows/trip/show.ini");
    EXPECT_TRUE(
        project.appendEntry(CShowItem("/shows/trip/a.jpg", "first<BR>line", "", 'A', 0, 0)));
    EXPECT_TRUE(project.appendEntry(CShowItem("/shows/trip/clip.avi", "a clip", "", 'A', 0, 0)));
    EXPECT_TRUE(project.appendEntry(CShowItem("pics/b.GIF", "", "", 'A', 0, 0)));
    EXPECT_TRUE(project.appendEntry(CShowItem("/elsewhere/c.jpeg", "x|y", "", 'A', 0, 0)));
    EXPECT_TRUE(project.appendEntry(
        CShowItem("/elsewhere/a|b.jpg", "bar", "", 'A', 0, 0))); // "|" is a Linux name
    EXPECT_EQ(buildWebImageList(project),
              (std::vector<WebImageEntry>{{"/shows/trip/a.jpg", "first<BR>line"},
                                          {"/shows/trip/pics/b.GIF", ""},
                                          {"/elsewhere/c.jpeg", "x|y"},
                                          {"/elsewhere/a|b.jpg", "bar"}}));
}

// The result takes the order of the copies, not of the list. Each copy's source is matched to the
// entry with exactly that path, case included, so "A.jpg" and "a.jpg" keep their own info. "b.jpg"
// has no copy and is left out.
TEST(WebImageList, RewriteFollowsTheCopiesAndDropsWhatWasNotCopied) {
    const std::vector<WebImageEntry> list = {
        {"/p/A.jpg", "upper"}, {"/p/a.jpg", "lower"}, {"/p/b.jpg", "bee"}, {"/p/c.jpg", "sea"}};
    const std::vector<WebCopy> copies = {{"/p/c.jpg", "/web/image/c.jpg"},
                                         {"/p/a.jpg", "/web/image/a.jpg"},
                                         {"/p/A.jpg", "/web/image/A.jpg"}};
    EXPECT_EQ(rewriteWebImageList(list, copies),
              (std::vector<WebImageEntry>{{"/web/image/c.jpg", "sea"},
                                          {"/web/image/a.jpg", "lower"},
                                          {"/web/image/A.jpg", "upper"}}));
}
