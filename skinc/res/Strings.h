// Tessel's string table: every text the skin compiler shows, by a named id, in the build
// language. The rows (id, value, English, German) are in StringTable.inc.
#pragma once

#include "platform/text/TextTable.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace tessel {

enum StringId : int {
#define TESSEL_TEXT(name, value, english, german) name = value,
#define TESSEL_SAME_TEXT(name, value, both) name = value,
#include "skinc/res/StringTable.inc"
#undef TESSEL_TEXT
#undef TESSEL_SAME_TEXT
};

// The text in the build language.
std::string_view text(StringId id);

// The text in the given language ('E' or 'G'), whatever the build language.
std::string_view textIn(StringId id, char language);

// The text with its placeholders ("%s", "%d") replaced by the arguments in order.
std::string textWith(StringId id, std::string_view argument);
std::string textWith(StringId id, std::initializer_list<std::string_view> arguments);

// The text with its placeholders replaced by the next argument, in order (the table's rule,
// platform::fillPlaceholders, for arguments made on the spot).
std::string textWithAll(StringId id, std::initializer_list<std::string> arguments);

// The build language letter: 'E' or 'G' (the same choice as Quillet's).
char buildLanguage();

// Every row of the table in id order, with both languages.
std::span<const platform::TextEntry> allTexts();

} // namespace tessel
