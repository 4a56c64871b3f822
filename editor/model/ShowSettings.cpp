/*
 * Converts the show file's single SKIN number to a design choice and a button layout and back,
 * through two tables that undo each other.
 */
#include "editor/model/ShowSettings.h"

#include <algorithm>

namespace quillet {
namespace {
constexpr int kCodeOfChoice[8] = {4, 5, 6, 0, 1, 2, 3, 7};
constexpr int kChoiceOfCode[8] = {3, 4, 5, 6, 0, 1, 2, 7};
} // namespace

DesignAndLayout decodeSkin(std::int32_t skin) {
    DesignAndLayout result;
    result.layout = std::clamp(skin / 1000, 0, 3);
    const int code = skin % 1000; // keeps the sign of SKIN
    // Example: 2005 gives layout 2 and code 5, which is choice 1, and encodeSkin(1, 2) gives 2005
    // back; a negative SKIN gives layout 0 and design 3.
    result.design = code < 0 ? 3 : code > 7 ? 7 : kChoiceOfCode[code];
    return result;
}

std::int32_t encodeSkin(int designChoice, int layout) {
    const int code = designChoice < 0 ? 4 : designChoice > 7 ? 7 : kCodeOfChoice[designChoice];
    return std::clamp(layout, 0, 3) * 1000 + code;
}

} // namespace quillet
