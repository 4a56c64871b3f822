// The editor's version in the forms the show file and the settings store carry.
#pragma once

#include <string>
#include <string_view>

namespace quillet {

// "%02d%02d%02d" of the first three numbers: 3, 20, 0, 0 gives "032000" (FILEVERSION).
std::string fileVersionText(const int (&fileVersion)[4]);

// "0" and the characters 1, 3 and 4 of the text after the first blank of the build text:
// "Quillet 3.20" gives "0320" (VERSION). Empty when the build text has no blank.
std::string shortVersionText(std::string_view buildText);

} // namespace quillet
