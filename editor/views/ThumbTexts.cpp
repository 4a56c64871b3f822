/*
 * Builds the texts of a cell's label: a byte count grouped in threes with dots, a day / month /
 * year date with localized month names and a width-by-height text. thumbLabel joins these with the
 * file's name and folder into lines split by <BR>.
 */
#include "editor/views/ThumbTexts.h"

#include "editor/res/Strings.h"
#include "platform/text/Paths.h"

#include <cstdio>

namespace quillet {

std::string sizeText(std::uint64_t bytes) {
    char text[64];
    // group gives the three digits just below scale * 1000, zero-padded by %03u: for 1234567,
    // group(1000) is 234 and group(1) is 567, so the text reads 1.234.567.
    const auto group = [&](std::uint64_t scale) {
        return static_cast<unsigned>(bytes / scale % 1000);
    };
    if (bytes < 1000)
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(bytes));
    else if (bytes < 1000000)
        std::snprintf(text, sizeof text, "%u.%03u", static_cast<unsigned>(bytes / 1000), group(1));
    else if (bytes < 1000000000)
        std::snprintf(text, sizeof text, "%u.%03u.%03u", static_cast<unsigned>(bytes / 1000000),
                      group(1000), group(1));
    else
        std::snprintf(text, sizeof text, "%llu.%03u.%03u.%03u",
                      static_cast<unsigned long long>(bytes / 1000000000), group(1000000),
                      group(1000), group(1));
    return textWith(kThumbSizeBytes, text);
}

std::string dateText(std::time_t time) {
    static constexpr StringId kMonths[] = {kMonthJan, kMonthFeb, kMonthMar, kMonthApr,
                                           kMonthMay, kMonthJun, kMonthJul, kMonthAug,
                                           kMonthSep, kMonthOct, kMonthNov, kMonthDec};
    std::tm local{};
    // A time that localtime_r cannot convert gives an empty date.
    if (!localtime_r(&time, &local)) return {};
    char day[16];
    std::snprintf(day, sizeof day, "%02d", local.tm_mday);
    // tm_mon counts months from 0 and tm_year years from 1900.
    return std::string(day) + " / " + std::string(text(kMonths[local.tm_mon % 12])) + " / " +
           std::to_string(local.tm_year + 1900);
}

std::string pixelText(int width, int height) {
    // A zero side gives an empty text, leaving the label's last line blank.
    if (width == 0 || height == 0) return {};
    return textWith(kThumbPixels, {std::to_string(width), std::to_string(height)});
}

std::string thumbLabel(std::string_view path, std::uint64_t bytes, std::time_t created, int width,
                       int height) {
    // Five lines: name, folder, size, date and pixels, each indented by two spaces.
    return "  " + platform::fileNamePart(path) + "     <BR>  " + platform::folderPart(path) +
           "     <BR>  " + sizeText(bytes) + "<BR>  " + dateText(created) + "<BR>  " +
           pixelText(width, height);
}

} // namespace quillet
