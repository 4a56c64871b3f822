// Text handling shared by every file format of the system: UTF-8 in memory, Windows-1252 on
// disk where it fits, and the upper-casing that case-insensitive comparisons rely on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// Decodes Windows-1252 bytes into UTF-8. The five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, as Windows does,
// so that every byte sequence survives a round trip.
std::string cp1252ToUtf8(std::string_view bytes);

// Encodes UTF-8 as Windows-1252; nullopt when a character has no Windows-1252 byte.
std::optional<std::string> utf8ToCp1252(std::string_view utf8);

// True when every character of the UTF-8 text has a Windows-1252 byte.
bool fitsCp1252(std::string_view utf8);

// The reading rule for text from files: valid UTF-8 is taken as UTF-8, anything else as
// Windows-1252.
std::string decodeFileText(std::string_view bytes);

// The Windows-1252 bytes of the text when every character fits and the reading rule gives the
// same text back from them; nullopt otherwise. "\xC3\x83\xC2\xA9" (two characters) fails: its
// Windows-1252 bytes C3 A9 are valid UTF-8 and would read back as one other character.
std::optional<std::string> cp1252ReadingBack(std::string_view utf8);

// The writing rule: Windows-1252 when every character fits and reads back the same, else UTF-8
// unchanged. Bytes that are not valid UTF-8 (a file name in another encoding) stay as they are.
std::string encodeFileText(std::string_view utf8);

// Upper case for comparisons: ASCII and Latin-1 letters, every other character unchanged.
std::string toUpperForCompare(std::string_view utf8);
bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);
bool endsWithNoCase(std::string_view text, std::string_view suffix);

// Removes spaces and tabs at both ends (the blanks of the INI format).
std::string_view trimBlanks(std::string_view text);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t codePoint);

} // namespace platform
