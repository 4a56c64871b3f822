/*
 * Builds one compile-time table from the rows of StringTable.inc and looks texts up in it by id. A
 * language letter picks the English or German column. The build language comes from
 * QUILLET_BUILD_LANGUAGE when it is defined, else 'E'. The placeholder and transition helpers all
 * read the build-language text.
 */
#include "editor/res/Strings.h"

#include <cstddef>
#include <iterator>

namespace quillet {
namespace {

constexpr platform::TextEntry kTexts[] = {
#define QUILLET_TEXT(name, value, english, german) {name, #name, english, german},
#define QUILLET_SAME_TEXT(name, value, both) {name, #name, both, both},
#include "editor/res/StringTable.inc"
#undef QUILLET_TEXT
#undef QUILLET_SAME_TEXT
};

// A row out of order, or a value given twice, stops the build here instead of giving a wrong
// lookup at run time.
static_assert(platform::rowsStrictlyAscending(kTexts),
              "the rows of StringTable.inc must stay in ascending order, each value once");

constexpr int kLastTransition = kTransitionAutomatic - kTransitionNone;

} // namespace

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
    return platform::textIn(platform::findText(kTexts, id), buildLanguage());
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

std::string_view transitionName(int effect) {
    // Effect 0 maps to kTransitionNone and each later effect to the id after it, so effect 3 reads
    // kTransitionNone + 3. Below zero or past kTransitionAutomatic the result is an empty view.
    if (effect < 0 || effect > kLastTransition) return {};
    return text(static_cast<StringId>(kTransitionNone + effect));
}

} // namespace quillet
