/*
 * Derives the encoded values a show file stores: the image password (OPT2), the save stamp (OPT3),
 * the list stamp over the image names, and the sound class byte. It also holds the rule for which
 * paths count as show entries. The password and both stamps work over the bytes encodeFileText
 * gives. The stamps use the shared check register seed.
 */
#include "editor/model/ShowFileCodec.h"

#include "editor/files/ImageTypes.h"
#include "editor/model/ShowConstants.h"
#include "platform/text/CheckRegister.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cstdio>

namespace quillet {

std::string encodeImagePassword(std::string_view password) {
    const std::string bytes = platform::encodeFileText(password);
    std::string out;
    out.reserve(bytes.size() * 4);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned code = static_cast<unsigned char>(bytes[i]);
        // Adding the index makes equal characters encode differently by position. v = 167 is
        // written as 167 / 16 = 10 and 167 % 16 = 7, giving "1007".
        const unsigned v = ~(code + static_cast<unsigned>(i) + kPasswordAddend) & 0xFFu;
        char digits[8];
        std::snprintf(digits, sizeof digits, "%02u%02u", v / 16, v % 16);
        out += digits;
    }
    return out;
}

std::string decodeImagePassword(std::string_view encoded) {
    if (encoded.size() % 4 != 0) return {};
    std::string bytes;
    for (std::size_t i = 0; i * 4 < encoded.size(); ++i) {
        const auto number = [&](std::size_t at) {
            const char a = encoded[at], b = encoded[at + 1];
            // A character that is not a digit counts as 0. Each pair is not range-checked; the
            // masks below keep the result to one byte.
            return (a >= '0' && a <= '9' ? a - '0' : 0) * 10 + (b >= '0' && b <= '9' ? b - '0' : 0);
        };
        const int hi = number(i * 4);
        const int lo = number(i * 4 + 2);
        const unsigned v = ~static_cast<unsigned>(hi * 16 + lo) & 0xFFu;
        bytes += static_cast<char>((v - static_cast<unsigned>(i) - kPasswordAddend) & 0xFFu);
    }
    return platform::decodeFileText(bytes);
}

std::uint16_t showCheckNumber(std::string_view text) {
    return platform::textChecksum(platform::encodeFileText(text), kCheckRegisterSeed);
}

std::string saveStamp(std::time_t now) {
    char seconds[32];
    // now = 1000 gives "000000001000", followed by the five-digit check number of those twelve
    // characters.
    std::snprintf(seconds, sizeof seconds, "%012lu", static_cast<unsigned long>(now));
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%s%05d", seconds,
                  static_cast<int>(showCheckNumber(seconds)));
    return stamp;
}

std::string listStamp(const std::vector<std::string>& imageValues,
                      const std::function<std::string(std::string_view)>& asWritten) {
    platform::CheckRegister reg(kCheckRegisterSeed);
    std::size_t fed = 0;
    for (const std::string& image : imageValues) {
        // fed is compared before it is incremented, so exactly the first 10,000 names are fed.
        if (fed++ == static_cast<std::size_t>(kMaxShowEntries)) break;
        // Only the file name part counts, so a name's folder does not change the stamp.
        const std::string name = platform::fileNamePart(image);
        // A name in another encoding stands in the file as its own bytes, read as Windows-1252.
        const std::string upper = platform::isValidUtf8(name)
                                      ? platform::toUpperForCompare(name)
                                      : *platform::utf8ToCp1252(platform::toUpperForCompare(
                                            platform::cp1252ToUtf8(name)));
        reg.feed(asWritten(upper));
    }
    const unsigned c = reg.value();
    const unsigned n =
        static_cast<unsigned>(std::min<std::size_t>(imageValues.size(), kMaxShowEntries));
    char out[32];
    // With c = 4660 and n = 3: (~c & 0xFFFF) is 60875, XOR 3 gives 60872, and the stamp is
    // "004660060872".
    std::snprintf(out, sizeof out, "%06u%06u", c, ((~c) & 0xFFFFu) ^ n);
    return out;
}

char soundClassFromText(std::string_view value) {
    if (value.empty()) return '\0';
    std::size_t length = 1;
    // length grows over the continuation bytes, so it spans exactly the first character.
    while (length < value.size() && (static_cast<unsigned char>(value[length]) & 0xC0) == 0x80)
        ++length;
    const auto byte = platform::utf8ToCp1252(value.substr(0, length));
    // A character that converts to no byte, or to more than one, gives '\0'.
    return byte && byte->size() == 1 ? byte->front() : '\0';
}

std::string soundClassText(char soundClass) {
    // '\0' gives an empty text, the inverse of an empty or unmappable value.
    return soundClass ? platform::cp1252ToUtf8(std::string(1, soundClass)) : std::string();
}

bool isShowEntryType(std::string_view path) {
    if (isAcceptedImageFile(path)) return true;
    // Clips are accepted in any case: a clip named CLIP.AVI must not vanish from its show.
    if (platform::toUpperForCompare(platform::extensionPart(path)) == ".AVI") return true;
    // An .INI entry is a sub-show; the test ignores case.
    return platform::endsWithNoCase(path, ".INI");
}

} // namespace quillet
