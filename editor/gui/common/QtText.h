// The texts of Quillet's windows as QStrings: the UTF-8 conversions of the platform's Qt side and
// the rows of the string table (qtext, qtextWith). Include it from a window's source file or a
// header only its own folder's sources include, never from a header other windows include: a
// source that keeps a conversion of its own would then see two.
#pragma once

#include "editor/res/Strings.h"
#include "platform/qt/QtStrings.h"

#include <QString>

#include <initializer_list>
#include <string_view>

namespace quillet {

using platform::qs;
using platform::ss;

// The text of the table in the build language.
inline QString qtext(StringId id) {
    return qs(text(id));
}

// The text with its placeholders filled by the arguments in order.
inline QString qtextWith(StringId id, std::string_view argument) {
    return qs(textWith(id, argument));
}
inline QString qtextWith(StringId id, std::initializer_list<std::string_view> arguments) {
    return qs(textWith(id, arguments));
}

} // namespace quillet
