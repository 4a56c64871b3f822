#include "editor/res/Strings.h"

#include <algorithm>
#include <array>

namespace quillet {
namespace {

struct Entry {
    int id;
    const char* english;
    const char* german; // nullptr: the English text serves both builds
};

// Sorted by number. Parts of the program add their texts here, in number order.
constexpr Entry kTexts[] = {
    {267, "This show-file was created using Orvane version2 !\nWould you like to import the file for this version ?",
     nullptr},
    {268, "Replace the file Orvane.exe in the show folder by the file Orvane.exe of the version 3.", nullptr},
};

static_assert(std::is_sorted(std::begin(kTexts), std::end(kTexts),
                             [](const Entry& a, const Entry& b) { return a.id < b.id; }),
              "the string table must stay in number order");

} // namespace

char buildLanguage() {
#ifdef QUILLET_BUILD_LANGUAGE
    return QUILLET_BUILD_LANGUAGE;
#else
    return 'E';
#endif
}

std::string_view text(int id) {
    const auto it = std::lower_bound(std::begin(kTexts), std::end(kTexts), id,
                                     [](const Entry& e, int wanted) { return e.id < wanted; });
    if (it == std::end(kTexts) || it->id != id) return {};
    if (buildLanguage() == 'G' && it->german) return it->german;
    return it->english;
}

std::string textWith(int id, std::string_view argument) {
    std::string out(text(id));
    for (const char* marker : {"%s", "%d", "%1"}) {
        const auto pos = out.find(marker);
        if (pos != std::string::npos) {
            out.replace(pos, 2, argument);
            break;
        }
    }
    return out;
}

} // namespace quillet
