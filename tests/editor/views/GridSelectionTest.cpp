// The grid's selection: mouse rules and keys as tables of cases over a small grid.
#include "editor/views/GridSelection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace quillet;

namespace {

// Modifiers takes Shift first and Ctrl second, as kShift and kCtrl show.
constexpr Modifiers kPlain{};
constexpr Modifiers kShift{true, false};
constexpr Modifiers kCtrl{false, true};
constexpr Modifiers kCtrlShift{true, true};

// "x" for a selected item, "." otherwise, e.g. ".x..x".
std::string pattern(const GridSelection& s) {
    std::string text;
    // The loop runs over every index below count(), so the pattern's length always equals the
    // number of items.
    for (std::size_t i = 0; i < s.count(); ++i)
        text += s.isSelected(i) ? 'x' : '.';
    return text;
}

// Each 'x' is switched on with a Ctrl release, which toggles that item. When a focus is given,
// doubleClick then applies it, so the cases can start with a chosen focus.
GridSelection selectionOf(const std::string& selected, std::optional<std::size_t> focus = {}) {
    GridSelection s;
    s.reset(selected.size());
    for (std::size_t i = 0; i < selected.size(); ++i)
        if (selected[i] == 'x') s.release(i, kCtrl);
    if (focus) s.doubleClick(*focus);
    return s;
}

TEST(GridSelection, ReleaseFollowsTheClickRules) {
    struct Case {
        const char* what;
        std::string before;
        std::optional<std::size_t> focusBefore;
        std::optional<std::size_t> at;
        Modifiers modifiers;
        std::string after;
        std::optional<std::size_t> focusAfter;
    };
    // A plain click moves the focus to the clicked item. A Ctrl toggle elsewhere keeps the focus.
    // Toggling the focused item off drops the focus and does not hand it to the one item left. A
    // Ctrl click that makes the first selection sets the focus. Shift without Ctrl changes neither
    // selection nor focus.
    const Case cases[] = {
        {"a plain click selects exactly that item", "x.x..", 0, 3, kPlain, "...x.", 3},
        {"a plain click on empty space clears all", "x.x..", 0, std::nullopt, kPlain, ".....",
         std::nullopt},
        {"Ctrl toggles one item on", "x....", 0, 2, kCtrl, "x.x..", 0},
        {"Ctrl toggles one item off", "x.x..", 2, 2, kCtrl, "x....", std::nullopt},
        {"Ctrl toggling to one item elsewhere leaves no focus", "x.x..", 0, 0, kCtrl, "..x..",
         std::nullopt},
        {"Ctrl toggling the only item on makes it the focus", ".....", std::nullopt, 4, kCtrl,
         "....x", 4},
        {"Ctrl on empty space clears like a plain click", "x.x..", 2, std::nullopt, kCtrl, ".....",
         std::nullopt},
        {"Shift alone changes nothing", "x.x..", 2, 4, kShift, "x.x..", 2},
        {"Ctrl+Shift toggles like Ctrl", "x....", 0, 1, kCtrlShift, "xx...", 0},
    };
    for (const Case& c : cases) {
        GridSelection s = selectionOf(c.before, c.focusBefore);
        s.release(c.at, c.modifiers);
        EXPECT_EQ(pattern(s), c.after) << c.what;
        EXPECT_EQ(s.focus(), c.focusAfter) << c.what;
    }
}

TEST(GridSelection, AReorderDragStartsOnlyOnTheSingleSelectedItem) {
    struct Case {
        const char* what;
        std::string selected;
        std::optional<std::size_t> at;
        Modifiers modifiers;
        bool showMode;
        bool starts;
    };
    // A press starts a reorder only on the one selected item. In browser mode it also needs Shift.
    // A second selected item or a press on empty space prevents the drag.
    const Case cases[] = {
        {"show mode, on the selected item", "..x..", 2, kPlain, true, true},
        {"browser mode with Shift", "..x..", 2, kShift, false, true},
        {"browser mode without Shift", "..x..", 2, kPlain, false, false},
        {"on another item", "..x..", 3, kPlain, true, false},
        {"two items selected", ".xx..", 2, kPlain, true, false},
        {"on empty space", "..x..", std::nullopt, kPlain, true, false},
    };
    for (const Case& c : cases) {
        GridSelection s = selectionOf(c.selected);
        EXPECT_EQ(s.press(c.at, c.modifiers, c.showMode), c.starts) << c.what;
        if (c.starts) {
            EXPECT_EQ(s.focus(), c.at) << c.what;
        }
    }
    // Ending the reorder clears both the selection and the focus.
    GridSelection s = selectionOf("..x..");
    ASSERT_TRUE(s.press(2, kPlain, true));
    s.endReorder();
    EXPECT_EQ(pattern(s), ".....");
    EXPECT_EQ(s.focus(), std::nullopt);
}

TEST(GridSelection, RightPressSelectsOnlyWhenNothingIsSelected) {
    // A right press selects the item under it only when nothing is selected. With one or more
    // items selected it changes nothing and the focus stays on the selected item. On empty space
    // nothing is selected.
    GridSelection empty = selectionOf(".....");
    empty.rightPress(3);
    EXPECT_EQ(pattern(empty), "...x.");
    EXPECT_EQ(empty.focus(), 3u);

    GridSelection two = selectionOf("x.x..");
    two.rightPress(4);
    EXPECT_EQ(pattern(two), "x.x..");

    GridSelection one = selectionOf("..x..");
    one.rightPress(0);
    EXPECT_EQ(pattern(one), "..x..");
    EXPECT_EQ(one.focus(), 2u);

    GridSelection nothing = selectionOf(".....");
    nothing.rightPress(std::nullopt);
    EXPECT_EQ(nothing.selectedCount(), 0u);
}

TEST(GridSelection, SelectAllTogglesBetweenAllAndNothing) {
    // A partial selection becomes a full one and a full one becomes empty, which also drops the
    // focus. An empty grid stays empty.
    GridSelection s = selectionOf("x.x..");
    s.toggleSelectAll();
    EXPECT_EQ(pattern(s), "xxxxx");
    s.toggleSelectAll();
    EXPECT_EQ(pattern(s), ".....");
    EXPECT_EQ(s.focus(), std::nullopt);
    GridSelection none;
    none.reset(0);
    none.toggleSelectAll();
    EXPECT_EQ(none.selectedCount(), 0u);
}

// A grid of 10 items in rows of 4 (the last row holds 2), 2 rows a page, cursor on item 5.
TEST(GridSelection, KeysMoveTheCursorAndTheSelection) {
    struct Case {
        const char* what;
        GridKey key;
        Modifiers modifiers;
        std::size_t cursor;
        std::string after;
    };
    // Item 5 is column 1 of row 1, so Up gives 1 and Down gives 9. Page Up would go two rows back
    // to -3 and stops at the first row in the same column, 1. Page Down would reach 13 and stops
    // at 9. Shift ranges run from the anchor 5: to 6 for Right and back to 1 for Up. Ctrl moves
    // only the cursor, and Ctrl+Space toggles 5 off.
    const Case cases[] = {
        {"Right", GridKey::Right, kPlain, 6, "......x..."},
        {"Left", GridKey::Left, kPlain, 4, "....x....."},
        {"Up", GridKey::Up, kPlain, 1, ".x........"},
        {"Down", GridKey::Down, kPlain, 9, ".........x"},
        {"Home", GridKey::Home, kPlain, 0, "x........."},
        {"End", GridKey::End, kPlain, 9, ".........x"},
        {"Page Up goes back a page or to the first row", GridKey::PageUp, kPlain, 1, ".x........"},
        {"Page Down stops at the last item", GridKey::PageDown, kPlain, 9, ".........x"},
        {"Shift+Right extends from the anchor", GridKey::Right, kShift, 6, ".....xx..."},
        {"Shift+Up extends backwards", GridKey::Up, kShift, 1, ".xxxxx...."},
        {"Ctrl+Right moves the cursor only", GridKey::Right, kCtrl, 6, ".....x...."},
        {"Ctrl+Shift+End adds the range", GridKey::End, kCtrlShift, 9, ".....xxxxx"},
        {"Ctrl+Space toggles the cursor item", GridKey::Space, kCtrl, 5, ".........."},
    };
    for (const Case& c : cases) {
        GridSelection s;
        s.reset(10);
        s.release(5, kPlain);
        // Every key here reports Changed, including Ctrl+Right, which moves only the cursor.
        EXPECT_EQ(s.key(c.key, c.modifiers, 4, 2), GridKeyOutcome::Changed) << c.what;
        EXPECT_EQ(s.cursor(), c.cursor) << c.what;
        EXPECT_EQ(pattern(s), c.after) << c.what;
    }
}

// Down from 8 stays put because there is no row below. Down from 6 would land in column 2 of the
// last row, which holds only 8 and 9, so it stops at 9. Left and Up from 0 stay at 0.
TEST(GridSelection, EdgesAndShorterRows) {
    GridSelection s;
    s.reset(10);
    s.release(8, kPlain); // last row: items 8 and 9
    s.key(GridKey::Down, kPlain, 4, 2);
    EXPECT_EQ(s.cursor(), 8u) << "no row below";
    s.release(6, kPlain);
    s.key(GridKey::Down, kPlain, 4, 2);
    EXPECT_EQ(s.cursor(), 9u) << "the shorter last row's last item";
    s.release(0, kPlain);
    s.key(GridKey::Left, kPlain, 4, 2);
    s.key(GridKey::Up, kPlain, 4, 2);
    EXPECT_EQ(s.cursor(), 0u);
    // Ctrl+Space builds a scattered selection; Ctrl+arrows walk without touching it.
    s.key(GridKey::Right, kCtrl, 4, 2);
    s.key(GridKey::Right, kCtrl, 4, 2);
    s.key(GridKey::Space, kCtrl, 4, 2);
    EXPECT_EQ(pattern(s), "x.x.......");
}

TEST(GridSelection, TheFirstKeyStartsAtTheFocusOrTheFirstItem) {
    GridSelection fresh;
    fresh.reset(5);
    // With no cursor yet, the first key puts the cursor on the focus or item 0 and selects that
    // item instead of moving right. An empty grid ignores keys.
    EXPECT_EQ(fresh.key(GridKey::Right, kPlain, 4, 2), GridKeyOutcome::Changed);
    EXPECT_EQ(fresh.cursor(), 0u);
    EXPECT_EQ(pattern(fresh), "x....");
    EXPECT_EQ(fresh.focus(), 0u);

    GridSelection empty;
    empty.reset(0);
    EXPECT_EQ(empty.key(GridKey::Down, kPlain, 4, 2), GridKeyOutcome::Ignored);
}

TEST(GridSelection, EnterActivatesAndDeleteRemoves) {
    GridSelection s;
    s.reset(5);
    // With nothing selected Enter and Delete are ignored. With a selection they return Activate
    // and Remove for the caller to carry out.
    EXPECT_EQ(s.key(GridKey::Enter, kPlain, 4, 2), GridKeyOutcome::Ignored);
    EXPECT_EQ(s.key(GridKey::Delete, kPlain, 4, 2), GridKeyOutcome::Ignored);
    s.release(2, kPlain);
    EXPECT_EQ(s.key(GridKey::Enter, kPlain, 4, 2), GridKeyOutcome::Activate);
    EXPECT_EQ(s.key(GridKey::Delete, kPlain, 4, 2), GridKeyOutcome::Remove);
}

TEST(GridSelection, ReadingTheListKeepsOnlyWhatStillExists) {
    GridSelection s;
    s.reset(5);
    s.release(4, kPlain);
    EXPECT_EQ(s.focus(), 4u);
    // After shrinking to three items, the focus and selection on item 4 are gone and no indexes
    // are reported.
    s.reset(3);
    EXPECT_EQ(s.focus(), std::nullopt);
    EXPECT_EQ(s.selectedIndexes(), std::vector<std::size_t>{});
}

} // namespace
