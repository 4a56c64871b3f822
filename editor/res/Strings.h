// Quillet's string table: every text the program shows by its number, in the build language.
#pragma once

#include <string>
#include <string_view>

namespace quillet {

// The text of the given number in the build language; the English text where no German one
// exists; empty for an unknown number.
std::string_view text(int id);

// The text with "%s" (then "%d" and "%1") replaced by the argument, for texts that name a file.
std::string textWith(int id, std::string_view argument);

// The build language letter: 'E' or 'G'.
char buildLanguage();

} // namespace quillet
