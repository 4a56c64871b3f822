// Aligning the buttons in one row.
#include "skinc/dialogs/ButtonAlignment.h"
#include "skinc/res/Strings.h"

#include <gtest/gtest.h>

using namespace tessel;
using platform::ScriptedPrompter;

namespace {

// Table indices in the order of the walk after the shared speaker place.
constexpr std::size_t kInfo = 5, kFirst = 0, kBack = 1, kStop = 2, kNext = 3, kLast = 4, kMini = 6,
                      kMenu = 7, kClose = 8;

} // namespace

// The table's nine places start at x and step by spacing: both speaker buttons share the first
// place, so 100 + 9 × 30 gives 370 for the close button. The walk takes the menu button before the
// mini button even though their table indices run the other way. A clean run shows no message and
// marks the project modified.
TEST(ButtonAlignment, RowFromXWithSpacing) {
    CSkinProject project;
    AlignData data = openAlignment(project);
    data.x = 100;
    data.y = -40;
    data.spacing = 30;
    ScriptedPrompter prompter;
    ASSERT_TRUE(alignButtons(data, project, prompter));
    EXPECT_EQ(prompter.events().size(), 0u);
    const std::pair<std::size_t, int> expected[] = {{kSpeakerOnButton, 100},
                                                    {kSpeakerOffButton, 100},
                                                    {kInfo, 130},
                                                    {kFirst, 160},
                                                    {kBack, 190},
                                                    {kStop, 220},
                                                    {kNext, 250},
                                                    {kLast, 280},
                                                    {kMenu, 310},
                                                    {kMini, 340},
                                                    {kClose, 370}};
    // Every marked button also takes the same top, here -40.
    for (const auto& [button, left] : expected) {
        EXPECT_EQ(project.buttons[button].left, left) << project.buttons[button].section;
        EXPECT_EQ(project.buttons[button].top, -40) << project.buttons[button].section;
    }
    EXPECT_TRUE(project.modified);
}

// A fresh project opens the dialog on the first button's place (-300, -30), with spacing 50 and
// every mark set. A second openAlignment on the same project returns the values last applied
// instead.
TEST(ButtonAlignment, OpensOnTheFirstButtonThenOnTheLastValues) {
    CSkinProject project;
    AlignData data = openAlignment(project);
    EXPECT_EQ(data.x, -300);
    EXPECT_EQ(data.y, -30);
    EXPECT_EQ(data.spacing, 50);
    for (bool mark : data.marks)
        EXPECT_TRUE(mark);
    data.x = 20;
    data.y = 15;
    data.spacing = 25;
    ScriptedPrompter prompter;
    ASSERT_TRUE(alignButtons(data, project, prompter));
    const AlignData again = openAlignment(project);
    EXPECT_EQ(again.x, 20);
    EXPECT_EQ(again.y, 15);
    EXPECT_EQ(again.spacing, 25);
}

// An unmarked button keeps its old position, and its place is skipped instead of left empty. Here
// the speakers stay at -50 and -30, and info takes the first place, 0. The first button stays at
// -300, so back takes the second place, 0 + 20.
TEST(ButtonAlignment, UnmarkedButtonsStayAndDoNotTakeAPlace) {
    CSkinProject project;
    AlignData data = openAlignment(project);
    data.x = 0;
    data.y = 5;
    data.spacing = 20;
    data.marks[static_cast<std::size_t>(AlignMark::Speaker)] = false;
    data.marks[static_cast<std::size_t>(AlignMark::First)] = false;
    ScriptedPrompter prompter;
    ASSERT_TRUE(alignButtons(data, project, prompter));
    EXPECT_EQ(project.buttons[kSpeakerOnButton].left, -50);
    EXPECT_EQ(project.buttons[kSpeakerOffButton].top, -30);
    EXPECT_EQ(project.buttons[kInfo].left, 0);
    EXPECT_EQ(project.buttons[kFirst].left, -300);
    EXPECT_EQ(project.buttons[kBack].left, 20);
}

// Each bad value is refused with exactly one message. alignButtons returns false so the dialog
// stays open, no button's left changes and the project is not marked modified.
TEST(ButtonAlignment, RefusalsKeepTheDialogOpenAndEveryButtonInPlace) {
    struct Case {
        int x;
        int spacing;
        StringId message;
    } cases[] = {{631, 30, kXPositionOutOfRange},
                 {-636, 30, kXPositionOutOfRange},
                 {100, 9, kSpacingTooSmall}};
    for (const Case& c : cases) {
        CSkinProject project;
        // A copy taken before opening, so the lefts can be compared button by button afterwards.
        const CSkinProject before = project;
        AlignData data = openAlignment(project);
        data.x = c.x;
        data.spacing = c.spacing;
        ScriptedPrompter prompter;
        EXPECT_FALSE(alignButtons(data, project, prompter));
        ASSERT_EQ(prompter.events().size(), 1u);
        EXPECT_EQ(prompter.events()[0].text, text(c.message));
        for (std::size_t i = 0; i < kButtonCount; ++i)
            EXPECT_EQ(project.buttons[i].left, before.buttons[i].left);
        EXPECT_FALSE(project.modified);
    }
}

// From x 600 with spacing 30, info lands on 630 but the first button would need 660. That button,
// and each one after it, keeps its old place and top. The first warning names 660, and the eight
// buttons from first to close each give one message.
TEST(ButtonAlignment, AButtonBeyondTheEdgeStaysWithAWarning) {
    CSkinProject project;
    AlignData data = openAlignment(project);
    data.x = 600;
    data.y = 0;
    data.spacing = 30;
    ScriptedPrompter prompter;
    ASSERT_TRUE(alignButtons(data, project, prompter));
    EXPECT_EQ(project.buttons[kSpeakerOnButton].left, 600);
    EXPECT_EQ(project.buttons[kInfo].left, 630);
    EXPECT_EQ(project.buttons[kFirst].left, -300) << "660 lies outside";
    EXPECT_EQ(project.buttons[kFirst].top, -30);
    ASSERT_GE(prompter.events().size(), 1u);
    EXPECT_EQ(prompter.events()[0].text, textWith(kButtonOutsidePermittedArea, "660"));
    EXPECT_EQ(prompter.messageCount(), 8u) << "first to close";
}

TEST(ButtonAlignment, LeavingXSetsOnlyTheTop) {
    CSkinProject project;
    AlignData data = openAlignment(project);
    // With leaveX set, neither the huge x nor the zero spacing is refused. Only the tops change.
    data.x = 5000; // not checked when x stays
    data.spacing = 0;
    data.y = 12;
    data.leaveX = true;
    ScriptedPrompter prompter;
    ASSERT_TRUE(alignButtons(data, project, prompter));
    EXPECT_EQ(prompter.events().size(), 0u);
    // -100 is the close button's left in a fresh project, left untouched.
    EXPECT_EQ(project.buttons[kClose].left, -100);
    EXPECT_EQ(project.buttons[kClose].top, 12);
}
