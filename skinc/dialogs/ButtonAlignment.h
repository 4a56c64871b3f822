// Aligning the buttons in one row: the marked buttons get one top and, unless the x-positions
// stay, left positions one spacing apart, starting at the first marked button. The two speaker
// buttons share one place.
#pragma once

#include "skinc/project/CSkinProject.h"

#include "platform/ui/Prompter.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace tessel {

// The check boxes in the order the dialog shows them.
enum class AlignMark : std::size_t {
    Speaker,
    Info,
    First,
    Back,
    Stop,
    Next,
    Last,
    Menu,
    Minimise,
    Close
};
inline constexpr std::size_t kAlignMarkCount = 10;

// The button of the table that a mark stands for (the speaker mark: the speaker-off button;
// it moves the speaker-on button along).
std::size_t alignMarkButton(AlignMark mark);

inline constexpr int kDefaultAlignSpacing = 50;

struct AlignData {
    std::array<bool, kAlignMarkCount> marks{true, true, true, true, true,
                                            true, true, true, true, true};
    int x = 0;
    int y = 0;
    int spacing = kDefaultAlignSpacing;
    bool leaveX = false;
    bool isMarked(AlignMark mark) const { return marks[static_cast<std::size_t>(mark)]; }
};

// The values of the last alignment in this run of the program; the first time, the first
// button's place and a spacing of 50. Every box is checked.
AlignData openAlignment(const CSkinProject& project);

// OK: refuses an x outside -635...630 (238) or a spacing under 10 (239) without moving any
// button, then places the marked buttons; a button whose place would lie outside -635...635
// stays where it is (240, information only). Remembers the values for the next opening.
bool alignButtons(const AlignData& data, CSkinProject& project, platform::Prompter& prompter);

} // namespace tessel
