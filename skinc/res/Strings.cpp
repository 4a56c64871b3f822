/*
 * Builds the text table from the same StringTable.inc rows that define StringId. Each row carries
 * its id, the id's name as text, and the English and German wording. Lookups go through the
 * platform table functions in the build language.
 */
#include "skinc/res/Strings.h"

#include <cstddef>
#include <iterator>

namespace tessel {
namespace {

constexpr platform::TextEntry kTexts[] = {
#define TESSEL_TEXT(name, value, english, german) {name, #name, english, german},
#define TESSEL_SAME_TEXT(name, value, both) {name, #name, both, both},
#include "skinc/res/StringTable.inc"
#undef TESSEL_TEXT
#undef TESSEL_SAME_TEXT
};

// Checked while compiling, so a row out of order or repeated stops the build.
static_assert(platform::rowsStrictlyAscending(kTexts),
              "the rows of StringTable.inc must stay in ascending order, each value once");

} // namespace

// Without the build macro the language is English ('E').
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

std::string textWith(StringId id, std::string_view argument) {
    return platform::fillPlaceholders(text(id), {argument});
}

std::string textWith(StringId id, std::initializer_list<std::string_view> arguments) {
    return platform::fillPlaceholders(text(id), arguments);
}

std::string textWithAll(StringId id, std::initializer_list<std::string> arguments) {
    // The strings are passed as a span over the initializer list's storage, which is valid only
    // during this call.
    return platform::fillPlaceholders(
        text(id), std::span<const std::string>(arguments.begin(), arguments.size()));
}

} // namespace tessel
