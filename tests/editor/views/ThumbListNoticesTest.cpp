// The thumbnail list's change notices: every operation on a folder list or a show list, and
// every edit of the show a show list follows, tells the list's listeners what changed, in
// order, and nothing when nothing changed.
#include "editor/model/CShowProject.h"
#include "editor/views/CThumbList.h"
#include "editor/views/ThumbListListener.h"
#include "editor/views/ThumbScan.h"

#include "tests/editor/views/ViewsFixtures.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace quillet;

namespace quillet {

// Readable failures: "Added(3, 1)".
void PrintTo(const ThumbListNotice& notice, std::ostream* out) {
    // The table is indexed by the kind's underlying value, so its order has to follow the
    // enumerators of ThumbListNotice::Kind.
    static const char* const names[] = {"Added", "Removed", "Moved", "Ready", "Reset"};
    *out << names[static_cast<int>(notice.kind)] << '(' << notice.first << ", " << notice.count;
    // Only a move carries a destination, so only a move prints one.
    if (notice.kind == ThumbListNotice::Kind::ItemsMoved) *out << " -> " << notice.destination;
    *out << ')';
}

} // namespace quillet

namespace {

using Kind = ThumbListNotice::Kind;

ThumbListNotice added(std::size_t first, std::size_t count = 1) {
    return {Kind::ItemsAdded, first, count};
}
ThumbListNotice removed(std::size_t first, std::size_t count = 1) {
    return {Kind::ItemsRemoved, first, count};
}
// A move always covers one item.
ThumbListNotice moved(std::size_t first, std::size_t destination) {
    return {Kind::ItemsMoved, first, 1, destination};
}
// A ready notice names one item, with a count of 1.
ThumbListNotice ready(std::size_t index) {
    return {Kind::ThumbnailReady, index, 1};
}
// A reset names no range of items, only its kind.
const ThumbListNotice reset{Kind::Reset};

// Keeps every notice in the order it arrived, so a whole sequence can be compared at once.
struct Recorder : ThumbListListener {
    std::vector<ThumbListNotice> heard;
    void thumbListChanged(const ThumbListNotice& notice) override { heard.push_back(notice); }
};

// A folder of four pictures; the list holds a, b and c (d is on disk, not yet listed), laid out
// in one row of cells 100 wide. As a show list, the show's entries are a, b and c.
struct Lists {
    testing_support::TempDir dir;
    // The show is declared before the list, so the list that follows it is destroyed first.
    CShowProject show;
    CThumbList list;

    explicit Lists(bool showList) {
        const std::string picture = testing_support::readFile(views_test::fixture("quarters.png"));
        for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
            testing_support::writeFile(dir / name, picture);
        // As a show list, the list's items are made from the show's entries by following it.
        // Otherwise the items are appended directly.
        if (showList) {
            std::vector<CShowItem> entries;
            for (const char* name : {"a.png", "b.png", "c.png"})
                entries.emplace_back(path(name), "", "", 'A', 0, 0);
            EXPECT_TRUE(show.replaceEntries(std::move(entries)));
            list.followShow(&show);
        } else {
            for (const char* name : {"a.png", "b.png", "c.png"})
                EXPECT_TRUE(list.append(path(name)));
        }
        // Cell i spans x from i * 100 + 1 to i * 100 + 100, so the drop points used by reorder
        // fall on known cells: a covers 1 to 100, b covers 101 to 200 and c covers 201 to 300.
        for (std::size_t i = 0; i < list.count(); ++i) {
            const int left = static_cast<int>(i) * 100;
            list.item(i)->cellRect = Rect{left + 1, 1, left + 100, 100};
        }
    }
    std::string path(const char* name) const { return (dir / name).string(); }
};

struct Case {
    const char* what;
    bool showList;
    std::function<void(Lists&)> act;
    std::vector<ThumbListNotice> expected;
};

TEST(ThumbListNotices, EachChangeIsAnnouncedInOrder) {
    const Case cases[] = {
        // A folder list.
        {"append a file",
         false,
         [](Lists& l) { l.list.append(l.path("d.png")); },
         {added(3), ready(3)}},
        {"append an image",
         false,
         [](Lists& l) { l.list.appendImage(l.path("d.png")); },
         {added(3), ready(3)}},
        {"append a file that is no image",
         false,
         [](Lists& l) { l.list.appendImage(l.path("none.txt")); },
         {}},
        {"append a copy",
         false,
         [](Lists& l) { l.list.appendCopy(*l.list.item(0)); },
         {added(3), ready(3)}},
        {"remove an item", false, [](Lists& l) { l.list.remove(l.list.item(1)); }, {removed(1)}},
        {"remove by a path not listed",
         false,
         [](Lists& l) { l.list.removeByPath(l.path("d.png")); },
         {}},
        {"reorder the first to the end",
         false,
         [](Lists& l) {
             // x 320 lies past c's cell, so a moves to the end, index 2.
             l.list.reorder(0, {320, 50});
         },
         {moved(0, 2)}},
        {"reorder the last before the first",
         false,
         [](Lists& l) {
             // (50, 50) lies in a's cell, so c moves before it, to index 0.
             l.list.reorder(2, {50, 50});
         },
         {moved(2, 0)}},
        {"reorder onto itself",
         false,
         [](Lists& l) {
             // The point lies in b's own cell, so nothing moves and no notice is sent.
             l.list.reorder(1, {150, 50});
         },
         {}},
        {"clear", false, [](Lists& l) { l.list.clear(); }, {reset}},
        {"clear twice",
         false,
         [](Lists& l) {
             // Each clear announces a reset, even when the list is already empty.
             l.list.clear();
             l.list.clear();
         },
         {reset, reset}},
        {"scan the folder (d is new)",
         false,
         [](Lists& l) { EXPECT_TRUE(l.list.scan(l.dir.str())); },
         {reset}},
        {"a run's list change with its scan",
         false,
         [](Lists& l) {
             ThumbListChange change;
             change.clear = true;
             change.scan = planScan(l.list.paths(), true, {l.path("b.png"), l.path("d.png")});
             // Clearing and rescanning in one change is announced as a single reset, not as one
             // notice per item.
             EXPECT_TRUE(l.list.apply(change));
         },
         {reset}},
        {"a run's result",
         false,
         [](Lists& l) {
             l.list.apply(ThumbResult{1, l.path("b.png"), {}});
         },
         {ready(1)}},
        {"a run's result for an item that moved",
         false,
         [](Lists& l) {
             // The result says index 0 but names c, and the notice goes to c's place at index 2:
             // the path decides, not the index.
             l.list.apply(ThumbResult{0, l.path("c.png"), {}});
         },
         {ready(2)}},
        {"a run's result for an item that went",
         false,
         [](Lists& l) {
             // A result for a path that is not listed sends nothing.
             l.list.apply(ThumbResult{0, l.path("d.png"), {}});
         },
         {}},
        {"pictures taken from another list",
         false,
         [](Lists& l) {
             CThumbList other;
             other.append(l.path("c.png"));
             other.append(l.path("a.png"));
             // Resetting drops the pictures, so that taking them over is visible.
             for (std::size_t i = 0; i < l.list.count(); ++i)
                 l.list.item(i)->reset();
             // Pictures are matched by path. The notices follow this list's order, 0 and then 2,
             // not the other list's order.
             l.list.takePicturesFrom(other);
         },
         {ready(0), ready(2)}},
        {"the end of a run", false, [](Lists& l) { l.list.apply(ThumbRunEnd{}); }, {}},
        // A show list: its own operations and the show's edits.
        {"append to a show",
         true,
         [](Lists& l) { l.list.append(l.path("d.png")); },
         {added(3), ready(3)}},
        {"the show appends an entry",
         true,
         [](Lists& l) {
             // An entry the show appends is announced as added only. Unlike append on the list, it
             // brings no ready notice.
             EXPECT_TRUE(l.show.appendEntry(CShowItem(l.path("d.png"), "", "", 'A', 0, 0)));
         },
         {added(3)}},
        {"the show inserts two entries",
         true,
         [](Lists& l) {
             std::vector<CShowItem> two;
             two.emplace_back(l.path("d.png"), "", "", 'A', 0, 0);
             two.emplace_back(l.path("a.png"), "", "", 'A', 0, 0);
             // Two entries inserted at 1 make a single notice for that range.
             EXPECT_TRUE(l.show.insertEntries(1, std::move(two)));
         },
         {added(1, 2)}},
        {"remove from a show", true, [](Lists& l) { l.list.remove(l.list.item(0)); }, {removed(0)}},
        {"the show removes two entries",
         true,
         [](Lists& l) { l.show.removeEntries(1, 2); },
         {removed(1, 2)}},
        {"reorder a show",
         true,
         [](Lists& l) {
             l.list.reorder(0, {320, 50});
         },
         {moved(0, 2)}},
        {"the show moves an entry",
         true,
         [](Lists& l) { l.show.moveEntries(2, 1, 0); },
         {moved(2, 0)}},
        {"the show's entry takes another file",
         true,
         [](Lists& l) { l.show.setEntry(1, CShowItem(l.path("d.png"), "", "", 'A', 0, 0)); },
         {ready(1)}},
        {"the show's entry takes an info text",
         true,
         [](Lists& l) { l.show.setEntry(1, CShowItem(l.path("b.png"), "info", "", 'A', 0, 0)); },
         {}},
        {"clear a show", true, [](Lists& l) { l.list.clear(); }, {reset}},
        {"the show is replaced",
         true,
         [](Lists& l) { EXPECT_TRUE(l.show.replaceEntries({})); },
         {reset}},
        {"a new show filled from its folder",
         true,
         [](Lists& l) { EXPECT_TRUE(l.list.scan(l.dir.str())); },
         {reset}},
        {"a run's rebuild of a show",
         true,
         [](Lists& l) {
             ThumbListChange change;
             change.resetItems = true;
             // Rebuilding a show's items is announced as a reset.
             EXPECT_TRUE(l.list.apply(change));
         },
         {reset}},
        {"the show's settings change", true, [](Lists& l) { l.show.setModified(false); }, {}},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh lists and a fresh recorder, so no notice leaks from one case
        // to the next.
        Lists lists(c.showList);
        Recorder recorder;
        lists.list.addListener(recorder);
        c.act(lists);
        EXPECT_EQ(recorder.heard, c.expected) << c.what;
        // The recorder is destroyed before the lists, so it is removed first, leaving the list no
        // listener that no longer exists.
        lists.list.removeListener(recorder);
    }
}

TEST(ThumbListNotices, ListenersComeAndGo) {
    Lists lists(false);
    Recorder first, second;
    lists.list.addListener(first);
    lists.list.addListener(second);
    // Adding the same listener again does not register it twice, so it hears each notice once.
    lists.list.addListener(first); // once only
    lists.list.remove(lists.list.item(0));
    // After leaving, first hears nothing of the clear; second still hears it.
    lists.list.removeListener(first);
    lists.list.clear();
    EXPECT_EQ(first.heard, (std::vector<ThumbListNotice>{removed(0)}));
    EXPECT_EQ(second.heard, (std::vector<ThumbListNotice>{removed(0), reset}));

    // A listener that leaves during a notice takes no further one; the others still do.
    struct Leaving : ThumbListListener {
        CThumbList& list;
        ThumbListListener& other;
        int heard = 0;
        Leaving(CThumbList& l, ThumbListListener& o) : list(l), other(o) {}
        void thumbListChanged(const ThumbListNotice&) override {
            ++heard;
            // The listener removes another one while the list is still sending the same notice.
            list.removeListener(other);
        }
    };
    Recorder third;
    Leaving leaving(lists.list, third);
    lists.list.addListener(leaving);
    // third is added after leaving, so it would be told after it; leaving removes it before that
    // happens.
    lists.list.addListener(third);
    lists.list.clear();
    EXPECT_EQ(leaving.heard, 1);
    // third hears nothing, not even the notice during which it was removed.
    EXPECT_TRUE(third.heard.empty());
    lists.list.removeListener(second);
    lists.list.removeListener(leaving);
}

TEST(ThumbListNotices, AShowListTellsOfItsShowOnceFollowed) {
    CShowProject show;
    ASSERT_TRUE(show.appendEntry(CShowItem("/s/a.jpg", "", "", 'A', 0, 0)));
    CThumbList list;
    Recorder recorder;
    list.addListener(recorder);
    // Following fills the items from the show's entries and announces a reset at once.
    list.followShow(&show);
    // The items are made for the show's entries: a refill.
    EXPECT_EQ(recorder.heard, (std::vector<ThumbListNotice>{reset}));
    // A list that no longer follows the show hears nothing of it.
    list.followShow(nullptr);
    recorder.heard.clear();
    ASSERT_TRUE(show.appendEntry(CShowItem("/s/b.jpg", "", "", 'A', 0, 0)));
    EXPECT_TRUE(recorder.heard.empty());
    list.removeListener(recorder);
}

} // namespace
