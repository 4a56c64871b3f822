// The derived values of the show file: the scrambled image password and the two stamps.
#pragma once

#include "platform/text/Text.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// OPT2: four decimal digits per byte of the password as written.
std::string encodeImagePassword(std::string_view password);
// An empty password when the length is not a multiple of four.
std::string decodeImagePassword(std::string_view encoded);

// The check number of a text, over the bytes it is written as.
std::uint16_t showCheckNumber(std::string_view text);

// OPT3: twelve digits of seconds since 1970 and five digits of their check number.
std::string saveStamp(std::time_t now);

// FILELIST/OPTION1 of the IMAGE values in list order (at most 10,000 are fed). Each upper-cased
// name goes in as the bytes the file holds for it, which asWritten gives.
std::string
listStamp(const std::vector<std::string>& imageValues,
          const std::function<std::string(std::string_view)>& asWritten = platform::encodeFileText);

// SOUNDCLASS: one character ('A', 'B'), held as its Windows-1252 byte. The first character of
// the value counts; one without a Windows-1252 byte, or an empty value, gives none ('\0').
char soundClassFromText(std::string_view value);
std::string soundClassText(char soundClass);

// The reading rule for entries: image, AVI clip, or sub-show.
bool isShowEntryType(std::string_view path);

} // namespace quillet
