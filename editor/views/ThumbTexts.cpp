#include "editor/views/ThumbTexts.h"

#include "platform/text/Paths.h"

#include <cstdio>

namespace quillet {

std::string sizeText(std::uint64_t bytes) {
    char text[64];
    const auto group = [&](std::uint64_t scale) {
        return static_cast<unsigned>(bytes / scale % 1000);
    };
    if (bytes < 1000)
        std::snprintf(text, sizeof text, "%u Bytes", static_cast<unsigned>(bytes));
    else if (bytes < 1000000)
        std::snprintf(text, sizeof text, "%u.%03u Bytes", static_cast<unsigned>(bytes / 1000),
                      group(1));
    else if (bytes < 1000000000)
        std::snprintf(text, sizeof text, "%u.%03u.%03u Bytes",
                      static_cast<unsigned>(bytes / 1000000), group(1000), group(1));
    else
        std::snprintf(text, sizeof text, "%llu.%03u.%03u.%03u Bytes",
                      static_cast<unsigned long long>(bytes / 1000000000), group(1000000),
                      group(1000), group(1));
    return text;
}

std::string dateText(std::time_t time) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    if (!localtime_r(&time, &local)) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%02d / %s / %d", local.tm_mday, kMonths[local.tm_mon % 12],
                  local.tm_year + 1900);
    return text;
}

std::string pixelText(int width, int height) {
    if (width == 0 || height == 0) return {};
    return std::to_string(width) + " x " + std::to_string(height) + " Pixel";
}

std::string thumbLabel(std::string_view path, std::uint64_t bytes, std::time_t created, int width,
                       int height) {
    return "  " + platform::fileNamePart(path) + "     <BR>  " + platform::folderPart(path) +
           "     <BR>  " + sizeText(bytes) + "<BR>  " + dateText(created) + "<BR>  " +
           pixelText(width, height);
}

} // namespace quillet
