/*
 * Converts colours between memory, with red in the low byte, and the "#rrggbb" text of the skin
 * files.
 */
#include "skinc/project/SkinColor.h"

#include <cstdio>

namespace tessel {
namespace {

// Reads up to the first non-digit, so "1g" gives 1 and "g1" gives 0.
unsigned hexPair(std::string_view pair) {
    unsigned value = 0;
    for (char c : pair) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

} // namespace

std::string formatSkinColor(SkinColor color) {
    // Red moves from the low byte to the top of the printed value, so rgb(0xD8, 0xE0, 0xF0) prints
    // as "#d8e0f0".
    const unsigned red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
    char text[16];
    std::snprintf(text, sizeof text, "#%06x", red * 65536 + green * 256 + blue);
    return text;
}

SkinColor parseSkinColor(std::string_view text, SkinColor defaultValue) {
    // The first character is not checked.
    if (text.size() < 7) return defaultValue;
    return rgb(hexPair(text.substr(1, 2)), hexPair(text.substr(3, 2)), hexPair(text.substr(5, 2)));
}

} // namespace tessel
