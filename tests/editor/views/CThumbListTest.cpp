/*
 * Checks CThumbList, the items of a thumbnail grid, in its two roles: a folder list filled by scan
 * and by direct appends, and a list that follows a CShowProject, mirroring its entries and passing
 * its own edits back to it. planScan and applyScanToPaths are checked apart from any folder.
 * ThumbLayout's cell rects and visibleFirstOrder set the hit test and the order in which cells are
 * made.
 */
#include "editor/views/CThumbList.h"
#include "editor/model/ShowConstants.h"
#include "editor/views/ThumbLayout.h"

#include "tests/editor/views/ViewsFixtures.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace quillet;
using views_test::fixture;

namespace {

// Copies a fixture's bytes under a new name, so tests can choose names and letter cases.
void copyFixture(const testing_support::TempDir& dir, const std::string& from,
                 const std::string& to) {
    testing_support::writeFile(dir / to, testing_support::readFile(fixture(from)));
}

// Gives file names only, in list order, so expectations do not depend on the temporary folder.
std::vector<std::string> names(const CThumbList& list) {
    std::vector<std::string> out;
    for (const std::string& path : list.paths())
        out.push_back(std::filesystem::path(path).filename());
    return out;
}

} // namespace

TEST(ThumbList, FirstScanThenSynchronising) {
    testing_support::TempDir dir;
    copyFixture(dir, "quarters.png", "b.png");
    copyFixture(dir, "quarters.jpg", "a.JPG");
    copyFixture(dir, "clip-cinepak.avi", "clip.avi");
    testing_support::writeFile(dir / "notes.txt", "no image");

    CThumbList list;
    // A scan lists images only, not the clip or the text file, and puts a.JPG before b.png.
    EXPECT_TRUE(list.scan(dir.str()));
    EXPECT_EQ(names(list), (std::vector<std::string>{"a.JPG", "b.png"}));
    EXPECT_TRUE(list.filled());
    EXPECT_FALSE(list.item(0)->loaded()); // scanning only lists; the run loads

    list.item(1)->load(list.cellSize(), "");
    std::filesystem::remove(dir / "a.JPG");
    copyFixture(dir, "quarters.gif", "c.gif");
    // The rescan drops the removed a.JPG, keeps the loaded b.png item as it was and adds c.gif
    // after it.
    EXPECT_TRUE(list.scan(dir.str()));
    EXPECT_EQ(names(list), (std::vector<std::string>{"b.png", "c.gif"}));
    EXPECT_TRUE(list.item(0)->loaded()); // kept as it was

    std::filesystem::remove(dir / "b.png");
    std::filesystem::remove(dir / "c.gif");
    // A folder with no images left still scans, leaving the list empty and not filled.
    EXPECT_TRUE(list.scan(dir.str()));
    EXPECT_EQ(list.count(), 0u);
    EXPECT_FALSE(list.filled());
}

TEST(ThumbList, PlanningAScanTellsNamesApartByCase) {
    // A.jpg and a.JPG are two files on a case-sensitive file system.
    const ScanOutcome outcome =
        planScan({"/p/A.jpg", "/p/b.jpg"}, true, {"/p/a.JPG", "/p/b.jpg", "/p/c.jpg"});
    // With the second argument true, the plan is a difference in which A.jpg and a.JPG differ.
    // applyScanToPaths keeps the surviving paths in their old order, then adds the appended paths.
    EXPECT_FALSE(outcome.clearFirst);
    EXPECT_EQ(outcome.removed, (std::vector<std::string>{"/p/A.jpg"}));
    EXPECT_EQ(outcome.appended, (std::vector<std::string>{"/p/a.JPG", "/p/c.jpg"}));
    EXPECT_EQ(applyScanToPaths({"/p/A.jpg", "/p/b.jpg"}, outcome),
              (std::vector<std::string>{"/p/b.jpg", "/p/a.JPG", "/p/c.jpg"}));
    // Windows-style paths keep comparing without regard to case.
    const ScanOutcome windows = planScan({"C:\\P\\A.JPG"}, true, {"c:\\p\\a.jpg"});
    EXPECT_TRUE(windows.removed.empty());
    EXPECT_TRUE(windows.appended.empty());

    const ScanOutcome first = planScan({"/p/old.jpg"}, false, {"/p/x.jpg"});
    // With the second argument false, the plan clears first and the result is just the new scan.
    EXPECT_TRUE(first.clearFirst);
    EXPECT_EQ(applyScanToPaths({"/p/old.jpg"}, first), (std::vector<std::string>{"/p/x.jpg"}));
}

TEST(ThumbList, AppendingAndRemoving) {
    testing_support::TempDir dir;
    copyFixture(dir, "quarters.png", "a.png");
    copyFixture(dir, "clip-cinepak.avi", "clip.avi");
    testing_support::writeFile(dir / "notes.txt", "text");

    CThumbList list;
    list.setCellSize(150);
    EXPECT_FALSE(list.sizeChanged()); // empty
    // appendImage refuses a non-image and a missing file and loads an image at once; the inner
    // width of 145 is the 150 cell less 5.
    EXPECT_EQ(list.appendImage(dir.str("notes.txt")), nullptr);
    EXPECT_EQ(list.appendImage(dir.str("missing.png")), nullptr);
    CThumbItem* image = list.appendImage(dir.str("a.png"));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->loaded());
    EXPECT_EQ(image->content.innerWidth, 145);
    CThumbItem* clip = list.append(dir.str("clip.avi"));
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->loaded());
    EXPECT_EQ(clip->kind(), ThumbKind::VideoClip);

    image->selected = true;
    image->cellRect = {1, 1, 150, 150};
    // The copy shares the bitmap, label and cell rect but starts unselected.
    CThumbItem* copy = list.appendCopy(*image);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->selected);
    EXPECT_EQ(copy->content.picture, image->content.picture); // one bitmap, shared
    EXPECT_EQ(copy->content.label, image->content.label);
    EXPECT_EQ(copy->cellRect, image->cellRect);
    EXPECT_EQ(list.count(), 3u);

    list.setCellSize(200);
    EXPECT_TRUE(list.sizeChanged());
    EXPECT_TRUE(list.removeByPath(dir.str("a.png"))); // the first of the two
    EXPECT_EQ(list.count(), 2u);
    // Removing the first a.png leaves the clip and then the copy, so the copy is at index 1.
    EXPECT_EQ(list.item(1)->path, dir.str("a.png"));
    EXPECT_TRUE(list.remove(list.item(0)));
    EXPECT_FALSE(list.remove(nullptr));
    EXPECT_FALSE(list.removeByPath("/nowhere"));
    EXPECT_EQ(list.count(), 1u);
}

TEST(ThumbList, SelectionAndHitTest) {
    CThumbList list;
    for (const char* path : {"/s/a.jpg", "/s/b.jpg", "/s/c.jpg"})
        list.append(path);
    // Cells of 100 in a 250-wide client make two columns, so cell 2 opens the second row and the
    // rest of that row is empty.
    const ThumbLayout layout = ThumbLayout::compute(list.count(), 100, 250);
    for (std::size_t i = 0; i < list.count(); ++i)
        list.item(i)->cellRect = layout.cellRect(i);

    EXPECT_EQ(list.itemAt({50, 50}), 0);
    EXPECT_EQ(list.itemAt({99, 50}), 0);
    EXPECT_EQ(list.itemAt({100, 50}), -1); // right edges are excluded, cells start one pixel in
    EXPECT_EQ(list.itemAt({101, 50}), 1);
    EXPECT_EQ(list.itemAt({0, 0}), -1); // the one-pixel gap
    EXPECT_EQ(list.itemAt({50, 150}), 2);
    EXPECT_EQ(list.itemAt({150, 150}), -1);

    list.selectAll(true);
    EXPECT_EQ(list.selectedCount(), 3u);
    list.item(1)->selected = false;
    // nextSelected from nullptr starts at the front, skips unselected items and ends with nullptr.
    CThumbItem* first = list.nextSelected(nullptr);
    EXPECT_EQ(first, list.item(0));
    EXPECT_EQ(list.nextSelected(first), list.item(2));
    EXPECT_EQ(list.nextSelected(list.item(2)), nullptr);
    list.selectAll(false);
    EXPECT_EQ(list.selectedCount(), 0u);
}

// A show list holds no entries of its own: it follows the show's notices, and its edits go to
// the show, so the show's limit and modified flag hold for the grid too.
TEST(ThumbList, ShowListFollowsTheShow) {
    CShowProject show;
    ASSERT_TRUE(show.appendEntry(CShowItem("/s/a.jpg", "Info<BR>text", "/s/a.wav", 'B', 2, 3)));
    ASSERT_TRUE(show.appendEntry(CShowItem("/s/clip.avi", "", "", 'A', 0, 0)));
    CThumbList list;
    // Following fills the list from the show's entries at once, and clip.avi gets the kind
    // VideoClip.
    list.followShow(&show);
    EXPECT_TRUE(list.filled());
    EXPECT_EQ(names(list), (std::vector<std::string>{"a.jpg", "clip.avi"}));
    EXPECT_EQ(list.item(1)->kind(), ThumbKind::VideoClip);
    ASSERT_NE(list.showEntry(0), nullptr);
    EXPECT_EQ(list.showEntry(0)->sound, "/s/a.wav");

    // The show changes: the list follows.
    ASSERT_TRUE(show.insertEntries(1, {CShowItem("/s/b.jpg", "", "", 'A', 0, 0)}));
    show.setEntry(0, CShowItem("/s/z.jpg", "", "", 'A', 0, 0));
    // Before the move the entries are z, b, clip; moveEntries(2, 1, 0) brings the clip at 2 to the
    // front.
    EXPECT_TRUE(show.moveEntries(2, 1, 0));
    EXPECT_EQ(names(list), (std::vector<std::string>{"clip.avi", "z.jpg", "b.jpg"}));

    // The list is edited: the show changes, and is modified.
    show.setModified(false);
    // The modified flag was cleared just before, so only this removal can set it.
    EXPECT_TRUE(list.removeByPath("/s/z.jpg"));
    EXPECT_TRUE(show.isModified());
    EXPECT_EQ(show.entryCount(), 2u);
    EXPECT_EQ(show.showList().at(1)->image, "/s/b.jpg");
    // Clearing the list clears the show too.
    list.clear();
    EXPECT_EQ(show.entryCount(), 0u);
    EXPECT_FALSE(list.filled());

    // Over the show's limit the list adds nothing.
    std::vector<CShowItem> full(static_cast<std::size_t>(kMaxShowEntries),
                                CShowItem("/s/a.jpg", "", "", 'A', 0, 0));
    // The list mirrors all kMaxShowEntries entries; one more append returns nullptr and the show
    // keeps its count.
    ASSERT_TRUE(show.appendEntries(full));
    EXPECT_EQ(list.count(), full.size());
    EXPECT_EQ(list.append("/s/more.avi"), nullptr);
    EXPECT_EQ(show.entryCount(), full.size());

    list.setPassword("secret", "/home/u/Bilder");
    // The password folder is kept in upper case.
    EXPECT_EQ(list.passwordFolder(), "/HOME/U/BILDER");
    list.followShow(nullptr); // a folder list again; the show no longer reaches it
    // Clearing the show after unfollowing leaves the list's items and password alone.
    show.clearEntries();
    EXPECT_EQ(list.count(), full.size());
    EXPECT_EQ(list.password(), "secret");
}

TEST(ThumbLayout, TheCellsInSightAreMadeFirstThenTheRestBelowThenAbove) {
    using Order = std::vector<std::size_t>;
    struct Case {
        const char* what;
        std::size_t count;
        int clientWidth; // cells of 100: 3 columns in 300
        int scrollTop;
        Order expected;
    };
    // The first row in sight is scrollTop divided by the row height of 100, kept between the first
    // and last rows. Its cells and all cells below come first, then the cells above in reverse. At
    // 150 that is row 1: 3 to 6, then 2, 1, 0. A 50-wide client holds one column, so at 200 the
    // order is 2, 3, 1, 0.
    const Case cases[] = {
        {"at the top", 7, 300, 0, {0, 1, 2, 3, 4, 5, 6}},
        {"scrolled less than a row", 7, 300, 99, {0, 1, 2, 3, 4, 5, 6}},
        {"one row down", 7, 300, 100, {3, 4, 5, 6, 2, 1, 0}},
        {"half a row into the second", 7, 300, 150, {3, 4, 5, 6, 2, 1, 0}},
        {"on the last row", 7, 300, 200, {6, 5, 4, 3, 2, 1, 0}},
        {"past the end of a shorter list", 7, 300, 900, {6, 5, 4, 3, 2, 1, 0}},
        {"above the top", 4, 300, -40, {0, 1, 2, 3}},
        {"one column", 4, 50, 200, {2, 3, 1, 0}},
        {"an empty list", 0, 300, 500, {}},
    };
    for (const Case& c : cases) {
        const ThumbLayout layout = ThumbLayout::compute(c.count, 100, c.clientWidth);
        EXPECT_EQ(visibleFirstOrder(c.count, layout, c.scrollTop), c.expected) << c.what;
    }
}
