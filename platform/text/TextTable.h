// The shape both programs' string tables share: every text the user sees, by a named id, in
// English and German, and the filling of its placeholders.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TextEntry {
    int id = 0;
    std::string_view name;    // the id's name in the code, for messages about the table itself
    std::string_view english; // the English build's text
    std::string_view german;  // the German build's text
};

// Whether the rows stand in ascending id order with each id once, as findText needs; the tables
// check it at compile time.
constexpr bool rowsStrictlyAscending(std::span<const TextEntry> table) {
    for (std::size_t i = 1; i < table.size(); ++i)
        if (table[i - 1].id >= table[i].id) return false;
    return true;
}

// The entry of the id in a table sorted by id; nullptr when the table has none.
const TextEntry* findText(std::span<const TextEntry> sortedTable, int id);

// The text of the entry in the language ('G' German, anything else English); empty for none.
std::string_view textIn(const TextEntry* entry, char language);

// The placeholders of a text in order: printf conversions ("%s", "%d", "%03d", ...) and the
// numbered "%1" .. "%9"; "%%" is no placeholder.
std::vector<std::string> placeholdersOf(std::string_view text);

// The text with its placeholders replaced by the arguments in order; placeholders without an
// argument stay as they are.
std::string fillPlaceholders(std::string_view text,
                             std::initializer_list<std::string_view> arguments);
std::string fillPlaceholders(std::string_view text, std::span<const std::string> arguments);

} // namespace platform
