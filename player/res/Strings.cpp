/*
 * Builds the string table once at compile time by expanding every row of StringTable.inc into a
 * TextEntry of id, the id's name as text, English and German; a row given with one text uses it
 * for both languages. All lookups go through findText on this table, and text and textWith use the
 * build language.
 */
#include "player/res/Strings.h"

namespace orvane {
namespace {

constexpr platform::TextEntry kTexts[] = {
#define ORVANE_TEXT(name, value, english, german) {name, #name, english, german},
#define ORVANE_SAME_TEXT(name, value, both) {name, #name, both, both},
#include "player/res/StringTable.inc"
#undef ORVANE_TEXT
#undef ORVANE_SAME_TEXT
};

// The build fails to compile if two rows share a value or a row comes after a larger one.
static_assert(platform::rowsStrictlyAscending(kTexts),
              "the rows of StringTable.inc must stay in ascending order, each value once");

} // namespace

// The letter is fixed when the program is built: QUILLET_BUILD_LANGUAGE when defined, otherwise
// 'E'.
char buildLanguage() {
#ifdef QUILLET_BUILD_LANGUAGE
    return QUILLET_BUILD_LANGUAGE;
#else
    return 'E';
#endif
}

std::span<const platform::TextEntry> allTexts() {
    return kTexts;
}

std::string_view text(StringId id) {
    return textIn(id, buildLanguage());
}

std::string_view textIn(StringId id, char language) {
    return platform::textIn(platform::findText(kTexts, id), language);
}

std::string textWith(StringId id, std::initializer_list<std::string_view> arguments) {
    return platform::fillPlaceholders(text(id), arguments);
}

} // namespace orvane
