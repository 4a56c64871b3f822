// Which cells of a long list keep their pictures in memory. A folder of tens of thousands of
// photographs would need gigabytes for all its pictures (a 195-pixel picture is about 150 KB as
// RGBA), so only the rows in sight and as many rows around them as a fixed budget holds keep
// theirs; the others keep everything else they know (size, label, the cell's geometry) and read
// the picture again from the thumbnail cache when they come back into sight. Scrolling back a
// few screens finds the pictures still there; memory stays the same for 50 or 50,000 files.
#pragma once

#include "editor/views/ThumbLayout.h"

#include <cstddef>

namespace quillet {

// What the kept pictures of one grid may take at most, beyond the rows in sight and one screen
// above and below them, which are always kept.
inline constexpr std::size_t kPictureBudgetBytes = std::size_t{192} << 20;

// A run of items, first to last - 1.
struct ItemRange {
    std::size_t first = 0;
    std::size_t last = 0;
    bool contains(std::size_t index) const { return index >= first && index < last; }
    std::size_t size() const { return last - first; }
    bool operator==(const ItemRange&) const = default;
};

// The items of the rows in sight of a grid scrolled down by scrollTop in a view viewHeight
// pixels tall (a row partly in sight counts; scrolled past the end, the last row).
ItemRange itemsInSight(std::size_t count, const ThumbLayout& layout, int scrollTop, int viewHeight);

// The items whose pictures stay in memory: the rows in sight and as many whole rows around them
// as the budget holds for pictures of bytesPerPicture each, half above and half below (what one
// side cannot take because the list ends there goes to the other). Never fewer than the rows in
// sight with one screen of rows above and one below.
ItemRange keptPictureRange(std::size_t count, const ThumbLayout& layout, int scrollTop,
                           int viewHeight, std::size_t bytesPerPicture,
                           std::size_t budgetBytes = kPictureBudgetBytes);

// The bytes of the largest picture of a cell of size T: its inner size (T - 5) squared, in
// physical pixels at pixelRatio, 4 bytes a pixel.
std::size_t largestPictureBytes(int cell, double pixelRatio);

} // namespace quillet
