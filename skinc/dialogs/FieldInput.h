// Reading a number from an edit field when a dialog closes with OK: a whole number within the
// field's range, else the message that keeps the dialog open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessel {

struct IntRange {
    int minimum = 0;
    int maximum = 0;
};

// Positions in the player window, counted from either edge.
inline constexpr IntRange kXRange{-635, 635};
inline constexpr IntRange kYRange{-475, 475};
// The canvas's distances from the window's edges.
inline constexpr IntRange kCanvasXRange{0, 300};
inline constexpr IntRange kCanvasYRange{0, 160};
// Fields without a range of their own (the alignment's x and spacing are checked by its OK).
inline constexpr IntRange kAnyInt{-2147483647 - 1, 2147483647};

struct FieldRead {
    std::optional<int> value;
    std::string message; // set when value is empty
};

// Blanks around the number are ignored; a sign is allowed.
FieldRead readIntField(std::string_view text, IntRange range);

} // namespace tessel
