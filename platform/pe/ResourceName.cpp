/*
 * Builds resource keys from a number, UTF-8 text or UTF-16 text, turns them back into readable
 * text and orders them. Text input is decoded to UTF-16, splitting code points above 0xFFFF into
 * surrogate pairs. display() reverses this by joining valid pairs. Comparison puts every name
 * before every number and matches names unit by unit with only a–z upper-cased.
 */
#include "platform/pe/ResourceName.h"

#include "platform/text/Text.h"

namespace platform::pe {
namespace {

// Only a–z are folded, so 'q' (0x71) becomes 'Q' (0x51); accented and other non-ASCII units
// compare exactly as stored.
char16_t upperAscii(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

void appendUtf16(std::u16string& out, char32_t cp) {
    // Example: U+1F600 minus 0x10000 is 0xF600, giving the high unit 0xD800 + 0x3D = 0xD83D and
    // the low unit 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

// Decodes UTF-8 leniently: a byte that does not start a valid sequence stands for itself as a
// Windows-1252 character would.
std::u16string utf8ToUtf16(std::string_view text) {
    const std::string utf8 = isValidUtf8(text) ? std::string(text) : cp1252ToUtf8(text);
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte sets the sequence length, so 0xC3 gives 2 and 0xE2 gives 3. The mask keeps
        // the lead byte's payload bits.
        int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = length == 1   ? b
                      : length == 2 ? (b & 0x1F)
                      : length == 3 ? (b & 0x0F)
                                    : (b & 0x07);
        // The bound on i + k keeps a sequence cut off at the end of the text from reading past it;
        // the units that are present are still combined.
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        appendUtf16(out, cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

} // namespace

// isId_ already defaults to true, so only the number needs setting.
ResourceName ResourceName::fromId(std::uint16_t id) {
    ResourceName name;
    name.id_ = id;
    return name;
}

ResourceName ResourceName::fromText(std::string_view utf8) {
    return fromUtf16(utf8ToUtf16(utf8));
}

ResourceName ResourceName::fromUtf16(std::u16string text) {
    ResourceName name;
    // Must be cleared, because a default-constructed name counts as the number 0.
    name.isId_ = false;
    name.text_ = std::move(text);
    return name;
}

std::string ResourceName::display() const {
    if (isId_) return "#" + std::to_string(id_);
    std::string out;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        char32_t cp = text_[i];
        // Example: 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text_.size() && text_[i + 1] >= 0xDC00 &&
            text_[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text_[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD; // a lone surrogate has no UTF-8 form
        }
        appendUtf8(out, cp);
    }
    return out;
}

std::strong_ordering ResourceName::operator<=>(const ResourceName& other) const {
    // A name compared with a number is always less, whatever their values.
    if (isId_ != other.isId_)
        return isId_ ? std::strong_ordering::greater : std::strong_ordering::less;
    if (isId_) return id_ <=> other.id_;
    const std::size_t common = std::min(text_.size(), other.text_.size());
    for (std::size_t i = 0; i < common; ++i) {
        // "icon" and "ICON" are equal here. When one name is a prefix of the other, the length
        // decides, so "ABC" sorts before "ABCD".
        const auto order = upperAscii(text_[i]) <=> upperAscii(other.text_[i]);
        if (order != 0) return order;
    }
    return text_.size() <=> other.text_.size();
}

} // namespace platform::pe
