/*
 * Implements the text rules for the web show pages using only byte and string operations. Text
 * that is not valid UTF-8 is first converted from Windows-1252 by encodeForPage and
 * linkForFileName. nextCodePoint walks the UTF-8 so that characters can become numeric references.
 * Colours move between the COLORREF bit layout and "#RRGGBB", and textColourFor judges a colour
 * text by its three high digits.
 */
#include "editor/publish/WebText.h"

#include "platform/text/Paths.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cstdio>

namespace quillet {
namespace {

// Decodes one UTF-8 character at pos of valid UTF-8 text and advances pos.
char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    int extra = 0;
    char32_t code = lead;
    // The lead byte sets how many continuation bytes follow and which of its own bits are kept.
    // For "é", encoded as C3 A9, the lead gives 0x03, and (0x03 << 6) | 0x29 yields 233.
    if (lead >= 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else if (lead >= 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if (lead >= 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    }
    ++pos;
    // The loop stops at the end of the text, so a truncated sequence returns the bits read so far.
    for (int i = 0; i < extra && pos < text.size(); ++i, ++pos)
        code = (code << 6) | (byte(pos) & 0x3F);
    return code;
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Only upper-case hex digits are accepted here. Callers that accept lower case convert the
    // character with asciiUpper first.
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string encodeForPage(std::string_view text) {
    // If any byte is invalid, the whole text is read as Windows-1252, not just the bad bytes.
    const std::string utf8 =
        platform::isValidUtf8(text) ? std::string(text) : platform::cp1252ToUtf8(text);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t code = nextCodePoint(utf8, pos);
        if (code > 128) {
            out += "&#" + std::to_string(static_cast<std::uint32_t>(code)) + ";";
        } else {
            // 128 stays as the page's one byte for it (ISO-8859-1).
            out += static_cast<char>(code);
        }
    }
    return out;
}

std::string escapeMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string replaceAll(std::string_view text, std::string_view what, std::string_view with) {
    // An empty search text is returned unchanged. Without this check the loop would find a match
    // at the same position forever.
    if (what.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos;
         at = text.find(what, from)) {
        // The next search starts after the inserted text's source match, so a replacement that
        // contains what is never rescanned.
        out.append(text.substr(from, at - from));
        out.append(with);
        from = at + what.size();
    }
    out.append(text.substr(from));
    return out;
}

std::string lineBreaksAsBr(std::string_view text) {
    // CR LF must be replaced first. Replacing LF first would leave "\r<BR>". A lone CR is left as
    // it is.
    return replaceAll(replaceAll(text, "\r\n", "<BR>"), "\n", "<BR>");
}

std::string pageBaseName(std::string_view imagePath) {
    const std::string name = platform::fileNamePart(imagePath);
    // The dot is searched for in the file name only, so dots in folder names do not count.
    // "archive.tar.gz" gives "archive.tar", and ".hidden" gives an empty name.
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string pageFileName(std::string_view imagePath) {
    return pageBaseName(imagePath) + ".htm";
}

std::string linkForFileName(std::string_view fileName) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string utf8 =
        platform::isValidUtf8(fileName) ? std::string(fileName) : platform::cp1252ToUtf8(fileName);
    std::string out;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Only printable ASCII from 0x21 to 0x7E is kept, apart from the listed characters, and
        // "/" passes through. "a b.jpg" becomes "a%20b.jpg", and "é" becomes "%C3%A9".
        const bool keep = byte > 0x20 && byte < 0x7F && c != '"' && c != '#' && c != '%' &&
                          c != '&' && c != '?' && c != '<' && c != '>' && c != '\\';
        if (keep) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string colourText(std::uint32_t colorRef) {
    // Eight bytes hold the seven characters of "#RRGGBB" and the terminating zero.
    char text[8];
    // Red sits in the low byte, so 0x0000FF gives "#FF0000".
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colorRef & 0xFFu, (colorRef >> 8) & 0xFFu,
                  (colorRef >> 16) & 0xFFu);
    return text;
}

bool parseColourText(std::string_view text, std::uint32_t& colorRef) {
    // On any failure colorRef is left unchanged. It is assigned only once all six digits have
    // parsed.
    if (text.size() != 7 || text[0] != '#') return false;
    std::uint32_t channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int high = hexDigitValue(asciiUpper(text[1 + 2 * i]));
        const int low = hexDigitValue(asciiUpper(text[2 + 2 * i]));
        if (high < 0 || low < 0) return false;
        channels[i] = static_cast<std::uint32_t>(high * 16 + low);
    }
    colorRef = channels[0] | (channels[1] << 8) | (channels[2] << 16);
    return true;
}

std::string textColourFor(std::string_view backgroundColour) {
    int sum = 0;
    // Positions 1, 3 and 5 hold the high digits of red, green and blue. Positions past the end of
    // a short text are skipped.
    for (std::size_t index : {1u, 3u, 5u}) {
        if (index < backgroundColour.size())
            sum += std::max(0, hexDigitValue(backgroundColour[index]));
    }
    // "#808080" adds up to 24 and gets white text, while "#909090" adds up to 27 and gets black.
    return sum > 24 ? "#000000" : "#FFFFFF";
}

} // namespace quillet
