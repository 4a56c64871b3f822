// Quillet's string table: every text the program shows, by a named id, in the build language.
// The rows (id, value, English, German) are in StringTable.inc.
#pragma once

#include "platform/text/TextTable.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace quillet {

enum StringId : int {
#define QUILLET_TEXT(name, value, english, german) name = value,
#define QUILLET_SAME_TEXT(name, value, both) name = value,
#include "editor/res/StringTable.inc"
#undef QUILLET_TEXT
#undef QUILLET_SAME_TEXT
};

// The text in the build language.
std::string_view text(StringId id);

// The text in the given language ('E' or 'G'), whatever the build language.
std::string_view textIn(StringId id, char language);

// The text with its placeholders ("%s", "%d", "%1") replaced by the arguments in order.
std::string textWith(StringId id, std::string_view argument);
std::string textWith(StringId id, std::initializer_list<std::string_view> arguments);

// The name of a transition (the number stored in FADEIN and FADEOUT) in the build language;
// empty outside 0..23.
std::string_view transitionName(int effect);

// The build language letter: 'E' or 'G'.
char buildLanguage();

// Every row of the table in id order, with both languages.
std::span<const platform::TextEntry> allTexts();

} // namespace quillet
