// The player's string table: every text orvane shows, by a named id, in the build language.
// The rows (id, value, English, German) are in StringTable.inc.
#pragma once

#include "platform/text/TextTable.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace orvane {

enum StringId : int {
#define ORVANE_TEXT(name, value, english, german) name = value,
#define ORVANE_SAME_TEXT(name, value, both) name = value,
#include "player/res/StringTable.inc"
#undef ORVANE_TEXT
#undef ORVANE_SAME_TEXT
};

// The text in the build language.
std::string_view text(StringId id);

// The text in the given language ('E' or 'G'), whatever the build language.
std::string_view textIn(StringId id, char language);

// The text with its placeholders ("%s", "%d") replaced by the arguments in order.
std::string textWith(StringId id, std::initializer_list<std::string_view> arguments);

// The build language letter: 'E' or 'G' (the same choice as the editor's).
char buildLanguage();

// Every row of the table in id order, with both languages.
std::span<const platform::TextEntry> allTexts();

} // namespace orvane
