/*
 * Converts text between UTF-8 and Windows-1252 and compares text without regard to case. decodeOne
 * checks one UTF-8 sequence at a time and underlies validation and both conversions. kHighTable
 * serves both directions for the bytes 0x80..0x9F. File text is read as UTF-8 when it is valid
 * UTF-8 and as Windows-1252 otherwise. It is written as Windows-1252 only when that form would
 * read back as the same text.
 */
#include "platform/text/Text.h"

#include <array>
#include <cstdint>

namespace platform {
namespace {

// Code points of the Windows-1252 bytes 0x80..0x9F; undefined bytes map to themselves.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::optional<unsigned char> cp1252ByteFor(char32_t cp) {
    // ASCII and U+00A0..U+00FF are their own byte. Any other code point is searched for in the
    // table, and the one at index i becomes byte 0x80 + i.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    for (std::size_t i = 0; i < kHighTable.size(); ++i)
        if (kHighTable[i] == cp) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// Decodes one UTF-8 sequence at pos; returns the code point and advances pos, or nullopt for
// a malformed sequence (pos then unchanged).
std::optional<char32_t> decodeOne(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // The lead byte gives the length and its payload bits. Continuation bytes (10xxxxxx) and the
    // bytes from F8 up cannot start a sequence.
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (pos + length > s.size()) return std::nullopt;
    for (int i = 1; i < length; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, code points above U+10FFFF and surrogates are refused. For example, C3 A9
    // gives (0x03 << 6) | 0x29 = U+00E9 and passes, while C0 80 gives 0, below its minimum 0x80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    pos += length;
    return cp;
}

bool isAsciiOnly(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

} // namespace

bool isValidUtf8(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size())
        if (!decodeOne(bytes, pos)) return false;
    return true;
}

// Encodes whatever it is given without checking it. For example, U+00E9 becomes 0xC0 | 3 = C3,
// then 0x80 | 0x29 = A9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    // A byte from 0xA0 up is the code point of the same value, which needs two UTF-8 bytes. Only
    // 0x80..0x9F go through the table.
    for (unsigned char c : bytes) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0xA0)
            appendUtf8(out, kHighTable[c - 0x80]);
        else
            appendUtf8(out, c);
    }
    return out;
}

// None for malformed UTF-8 or for any character that Windows-1252 lacks; ASCII comes back
// unchanged.
std::optional<std::string> utf8ToCp1252(std::string_view utf8) {
    if (isAsciiOnly(utf8)) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto cp = decodeOne(utf8, pos);
        if (!cp) return std::nullopt;
        const auto byte = cp1252ByteFor(*cp);
        if (!byte) return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

bool fitsCp1252(std::string_view utf8) {
    if (isAsciiOnly(utf8)) return true;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto cp = decodeOne(utf8, pos);
        if (!cp || !cp1252ByteFor(*cp)) return false;
    }
    return true;
}

std::string decodeFileText(std::string_view bytes) {
    // Windows-1252 text whose bytes happen to form valid UTF-8 is read as UTF-8.
    if (isValidUtf8(bytes)) return std::string(bytes);
    return cp1252ToUtf8(bytes);
}

std::optional<std::string> cp1252ReadingBack(std::string_view utf8) {
    auto encoded = utf8ToCp1252(utf8);
    if (!encoded) return std::nullopt;
    // Bytes that are valid UTF-8 read back as UTF-8: only the unchanged (ASCII) text survives.
    if (*encoded != utf8 && isValidUtf8(*encoded)) return std::nullopt;
    return encoded;
}

std::string encodeFileText(std::string_view utf8) {
    // Text that cannot take the Windows-1252 form is written as UTF-8 as it stands.
    if (auto encoded = cp1252ReadingBack(utf8)) return *std::move(encoded);
    return std::string(utf8);
}

std::string toUpperForCompare(std::string_view utf8) {
    std::string out(utf8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        // Only ASCII letters and the two-byte Latin-1 letters change, and each keeps its byte
        // length: "é" (C3 A9) becomes "É" (C3 89). The ++i skips every byte after C3, so it is
        // never taken for a lead byte.
        if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 0x20);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // U+00E0..U+00FE are encoded as C3 A0..C3 BE; U+00F7 (division sign) is no letter.
            const auto next = static_cast<unsigned char>(out[i + 1]);
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7)
                out[i + 1] = static_cast<char>(next - 0x20);
            ++i;
        }
    }
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    // Upper-casing keeps the byte length, so texts of different lengths never match.
    if (a.size() != b.size()) return false;
    return toUpperForCompare(a) == toUpperForCompare(b);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string_view trimBlanks(std::string_view text) {
    // Only spaces and tabs count as blanks. The result is a view into the argument and is valid
    // only while the argument is.
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace platform
