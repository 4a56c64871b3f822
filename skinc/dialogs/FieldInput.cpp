/*
 * Parses a dialog field's text as a whole number and checks it against a range, returning either
 * the value or the message to show.
 */
#include "skinc/dialogs/FieldInput.h"

#include "skinc/res/Strings.h"

#include <charconv>

namespace tessel {

FieldRead readIntField(std::string_view text, IntRange range) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // std::from_chars accepts a leading minus but not a plus, so one plus is dropped here: " +12 "
    // reads as 12.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text, trailing characters such as "12a", or no digits at all give the integer-expected
    // message.
    if (text.empty() || end != text.data() + text.size() ||
        (error != std::errc() && error != std::errc::result_out_of_range))
        return {std::nullopt, std::string(tessel::text(kIntegerExpected))};
    // A whole number too large for any field (9999999999) is outside the range as well.
    if (error == std::errc::result_out_of_range || value < range.minimum || value > range.maximum)
        return {std::nullopt, textWithAll(kIntegerOutOfRange, {std::to_string(range.minimum),
                                                               std::to_string(range.maximum)})};
    return {value, {}};
}

} // namespace tessel
