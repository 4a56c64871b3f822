// The texts of a thumbnail's label (its tool tip) and of the image information dialog.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace quillet {

// "%d Bytes" with the digits in groups of three separated by dots: "1.234.567 Bytes" (the
// formats and month names come from the string table, in the build language).
std::string sizeText(std::uint64_t bytes);
// The local date as "%d / %b / %Y" with the build language's short month names:
// "05 / Mar / 2024", German "05 / Mär / 2024".
std::string dateText(std::time_t time);
// "%d x %d Pixel"; empty when either side is 0.
std::string pixelText(int width, int height);

// Two spaces, the file name, "     <BR>  ", the folder, "     <BR>  ", the size text, "<BR>  ",
// the date text, "<BR>  ", the pixel text.
std::string thumbLabel(std::string_view path, std::uint64_t bytes, std::time_t created, int width,
                       int height);

} // namespace quillet
