// Colours in the skin files: "#" and six lower-case hexadecimal digits, red first. In memory a
// colour is a 32-bit RGB value with red in the low byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessel {

using SkinColor = std::uint32_t;

inline constexpr SkinColor rgb(unsigned red, unsigned green, unsigned blue) {
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

// "#ff0000" for pure red.
std::string formatSkinColor(SkinColor color);

// A value of at least 7 characters gives red, green and blue from characters 2-3, 4-5 and 6-7
// as hexadecimal (either case; a pair reads up to its first non-digit); anything shorter gives
// the default.
SkinColor parseSkinColor(std::string_view text, SkinColor defaultValue);

} // namespace tessel
