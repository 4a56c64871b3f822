/*
 * Looks up user texts in id-sorted tables and finds or fills the placeholders in them.
 * placeholdersOf and fillPlaceholdersFrom walk a text the same way, so both agree on which
 * placeholders exist and in what order. A "%%" is stepped over whole, and placeholderLength
 * decides whether a placeholder starts at any other '%'. A '%' that starts none is passed by one
 * character.
 */
#include "platform/text/TextTable.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

// The length of the placeholder starting at text[at] (a '%'), or 0 when none starts there.
std::size_t placeholderLength(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    // One digit 1..9 that is not followed by another digit is always the numbered form, so "%12d"
    // goes on to the printf rule below and measures 4.
    if (end < text.size() && text[end] >= '1' && text[end] <= '9' &&
        (end + 1 == text.size() || !std::isdigit(static_cast<unsigned char>(text[end + 1]))))
        return 2; // "%1": the numbered form of the resource texts
    while (end < text.size() && (text[end] == '-' || text[end] == '.' ||
                                 std::isdigit(static_cast<unsigned char>(text[end]))))
        ++end;
    while (end < text.size() && (text[end] == 'l' || text[end] == 'L'))
        ++end;
    // A printf form must end in a conversion letter: "%03d" gives 4 and "%ld" gives 3, while "50%"
    // at the end or "% x" give 0.
    if (end < text.size() && std::string_view("sdiuxX").find(text[end]) != std::string_view::npos)
        return end + 1 - at;
    return 0;
}

} // namespace

const TextEntry* findText(std::span<const TextEntry> sortedTable, int id) {
    // lower_bound finds the first row whose id is not below the wanted one, which is the match
    // only when rows ascend. An id that falls between rows or past the end gives nullptr.
    const auto it = std::lower_bound(sortedTable.begin(), sortedTable.end(), id,
                                     [](const TextEntry& e, int wanted) { return e.id < wanted; });
    return it == sortedTable.end() || it->id != id ? nullptr : &*it;
}

std::string_view textIn(const TextEntry* entry, char language) {
    if (!entry) return {};
    return language == 'G' ? entry->german : entry->english;
}

std::vector<std::string> placeholdersOf(std::string_view text) {
    std::vector<std::string> found;
    for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at)) {
        if (at + 1 < text.size() && text[at + 1] == '%') {
            at += 2;
            continue;
        }
        const std::size_t length = placeholderLength(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        found.emplace_back(text.substr(at, length));
        at += length;
    }
    return found;
}

namespace {

// Both overloads: the arguments as a range of anything a string_view can be made of.
template <typename Iterator>
std::string fillPlaceholdersFrom(std::string_view text, Iterator argument, Iterator end) {
    std::string out;
    std::size_t copied = 0;
    // Stops as soon as the arguments run out. The tail is then copied unchanged, with any
    // placeholders left and each "%%" still doubled, so ("%1 of %2", {"3"}) gives "3 of %2".
    for (std::size_t at = text.find('%'); at != std::string_view::npos && argument != end;
         at = text.find('%', at)) {
        if (at + 1 < text.size() && text[at + 1] == '%') {
            at += 2;
            continue;
        }
        const std::size_t length = placeholderLength(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        out.append(text.substr(copied, at - copied));
        out.append(std::string_view(*argument++));
        at += length;
        copied = at;
    }
    out.append(text.substr(copied));
    return out;
}

} // namespace

std::string fillPlaceholders(std::string_view text,
                             std::initializer_list<std::string_view> arguments) {
    return fillPlaceholdersFrom(text, arguments.begin(), arguments.end());
}

std::string fillPlaceholders(std::string_view text, std::span<const std::string> arguments) {
    return fillPlaceholdersFrom(text, arguments.begin(), arguments.end());
}

} // namespace platform
