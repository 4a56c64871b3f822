// The reorder drag's drop on a grid of three cells in one row and one cell in the next.
#include "editor/views/CThumbList.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

// Replaces the show's entries with /s/<name> paths and lays out the cells three to a row. Cell i
// spans 100 pixels from (10 + 110·column, 10 + 110·row), so cell 3 is (10,120)-(110,220), with
// 10-pixel gaps between cells.
void layOut(CShowProject& show, CThumbList& list, std::initializer_list<const char*> names) {
    std::vector<CShowItem> entries;
    for (const char* name : names)
        entries.emplace_back(std::string("/s/") + name, "", "", 'A', 0, 0);
    ASSERT_TRUE(show.replaceEntries(entries));
    list.followShow(&show);
    for (std::size_t i = 0; i < list.count(); ++i) {
        const int column = static_cast<int>(i % 3), row = static_cast<int>(i / 3);
        list.item(i)->cellRect =
            Rect{10 + column * 110, 10 + row * 110, 110 + column * 110, 110 + row * 110};
    }
}

// Takes the one character after the "/s/" prefix, so a list of a, b, c, d reads "abcd".
std::string order(const CThumbList& list) {
    std::string out;
    for (const std::string& path : list.paths())
        out += path.substr(3, 1);
    return out;
}

TEST(ThumbReorder, DropPlacesTheItem) {
    struct Case {
        const char* what;
        std::size_t dragged;
        Point drop;
        bool changed;
        const char* after;
    };
    // {115, 50} falls in the gap between cell a (ending at x 110) and cell b (starting at x 120),
    // so nothing moves. {200, 150} is in the second row, right of d, which ends at x 110, so it
    // means the end of the list.
    const Case cases[] = {
        {"before a later item", 0, {240, 50}, true, "bacd"},
        {"before an earlier item", 3, {20, 20}, true, "dabc"},
        {"onto itself", 1, {130, 50}, false, "abcd"},
        {"right of the last item", 0, {200, 150}, true, "bcda"},
        {"below the last item", 1, {50, 300}, true, "acdb"},
        {"top-left corner", 2, {1, 2}, true, "cabd"},
        {"a gap between cells", 2, {115, 50}, false, "abcd"},
        {"the last item to the end", 3, {200, 150}, false, "abcd"},
        {"no such item", 9, {20, 20}, false, "abcd"},
    };
    for (const Case& c : cases) {
        CShowProject show;
        CThumbList list;
        layOut(show, list, {"a", "b", "c", "d"});
        // The flag is reset after the layout so that isModified reflects only the drop.
        show.setModified(false);
        EXPECT_EQ(list.reorder(c.dragged, c.drop), c.changed) << c.what;
        EXPECT_EQ(order(list), c.after) << c.what;
        // The drop reorders the show itself, which the grid follows.
        std::string showOrder;
        for (std::size_t i = 0; i < show.entryCount(); ++i)
            showOrder += show.showList().at(i)->image.substr(3, 1);
        EXPECT_EQ(showOrder, c.after) << c.what;
        EXPECT_EQ(show.isModified(), c.changed) << c.what;
    }
}

} // namespace
