// The program's texts as the windows show them, so that a window test compares with the text of
// the build language.
#pragma once

#include "editor/res/Strings.h"

#include <QString>

#include <initializer_list>
#include <string_view>

namespace quillet::gui_tests {

inline QString tableText(StringId id) {
    const std::string_view text = quillet::text(id);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString tableTextWith(StringId id, std::initializer_list<std::string_view> arguments) {
    return QString::fromStdString(textWith(id, arguments));
}

} // namespace quillet::gui_tests
