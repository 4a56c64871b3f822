// What a drop carries: the two list formats, copy or move, and the take-in rule.
#include "editor/views/DropData.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

// The editor's own format puts a bar after every path, and parsing splits on bars and skips empty
// pieces, so "||/a/x.jpg||" gives one path and an empty string gives none.
TEST(DropData, TheEditorsListEndsEveryPathWithABar) {
    EXPECT_EQ(encodeBarList({"/a/one.jpg", "/b/two.jpg"}), "/a/one.jpg|/b/two.jpg|");
    EXPECT_EQ(parseBarList("/a/one.jpg|/b/two.jpg|"),
              (std::vector<std::string>{"/a/one.jpg", "/b/two.jpg"}));
    EXPECT_EQ(parseBarList("||/a/x.jpg||"), std::vector<std::string>{"/a/x.jpg"});
    EXPECT_TRUE(parseBarList("").empty());
}

TEST(DropData, TheUriListWinsAndOnlyTheEditorsOwnDragMoves) {
    // The uri list escapes the bar as %7C, so a path that contains a bar comes back whole from it.
    // The bar list cuts the same path in two, which is why the editor's-list-alone case expects
    // "/pics/a" and "b.jpg".
    const std::string uri = "file:///pics/a%7Cb.jpg\r\n";
    const std::string bars = "/pics/a|b.jpg|";
    struct Case {
        const char* what;
        DroppedData data;
        bool ctrl;
        std::vector<std::string> paths;
        bool move;
    };
    // When both formats are present the paths come from the uri list. A move needs Ctrl and the
    // editor's bar list together, so the uri list alone stays a copy even with Ctrl.
    const Case cases[] = {
        {"both formats: the uri list keeps the bar", {uri, bars}, false, {"/pics/a|b.jpg"}, false},
        {"both formats with Ctrl: a move", {uri, bars}, true, {"/pics/a|b.jpg"}, true},
        {"another program with Ctrl: still a copy",
         {uri, std::nullopt},
         true,
         {"/pics/a|b.jpg"},
         false},
        {"the editor's list alone", {std::nullopt, bars}, true, {"/pics/a", "b.jpg"}, true},
        {"nothing usable", {}, true, {}, false},
    };
    for (const Case& c : cases) {
        const DropRequest request = readDrop(c.data, c.ctrl);
        EXPECT_EQ(request.paths, c.paths) << c.what;
        EXPECT_EQ(request.move, c.move) << c.what;
    }
    // The effect shown while dragging follows the same rule: Move only when both flags are true,
    // Copy in every other case.
    EXPECT_EQ(dragOverEffect(true, true), DropEffect::Move);
    EXPECT_EQ(dragOverEffect(true, false), DropEffect::Copy);
    EXPECT_EQ(dragOverEffect(false, true), DropEffect::Copy);
}

TEST(DropData, TakingInDependsOnTypeModeAndFolder) {
    struct Case {
        const char* path;
        bool showMode;
        TakeIn expected;
    };
    // The folder is matched as a prefix including its trailing slash, so "/shows/" is outside
    // "/show/" while "/show/sub/" is inside. Extensions match regardless of case (".PNG").
    // Non-picture files are Refused in either mode, and pictures outside the folder or outside
    // show mode stay Pending.
    const Case cases[] = {
        {"/show/a.jpg", true, TakeIn::AddToShow},  {"/show/sub/a.PNG", true, TakeIn::AddToShow},
        {"/shows/a.jpg", true, TakeIn::Pending},   {"/other/a.jpg", true, TakeIn::Pending},
        {"/show/a.jpg", false, TakeIn::Pending},   {"/show/notes.txt", true, TakeIn::Refused},
        {"/show/clip.avi", true, TakeIn::Refused}, {"/show/README", false, TakeIn::Refused},
    };
    for (const Case& c : cases)
        EXPECT_EQ(takeIn(c.path, c.showMode, "/show/"), c.expected) << c.path << c.showMode;
}

} // namespace
