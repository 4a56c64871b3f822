/*
 * Builds the two version strings from the version numbers and the build text, by formatting and by
 * picking characters at fixed positions.
 */
#include "editor/app/VersionTexts.h"

#include <cstdio>

namespace quillet {

std::string fileVersionText(const int (&fileVersion)[4]) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d%02d", fileVersion[0], fileVersion[1],
                  fileVersion[2]);
    return text;
}

std::string shortVersionText(std::string_view buildText) {
    const auto blank = buildText.find(' ');
    if (blank == std::string_view::npos) return {};
    const std::string_view number = buildText.substr(blank + 1);
    std::string out = "0";
    // Positions past the end are skipped: "Quillet 3" gives "03".
    for (std::size_t position : {0u, 2u, 3u})
        if (position < number.size()) out += number[position];
    return out;
}

} // namespace quillet
