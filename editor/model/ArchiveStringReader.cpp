/*
 * Decodes length-prefixed strings from a byte buffer. next() reads a prefix through readLength,
 * then takes that many bytes, doubled for UTF-16, with take, which advances position_. Any
 * shortfall moves position_ to the end, so every later read fails as well. archiveText turns a
 * string that has been read into UTF-8, first undoing the optional byte complement and joining
 * UTF-16 surrogate pairs.
 */
#include "editor/model/ArchiveStringReader.h"

#include "platform/text/Text.h"

namespace quillet {

bool ArchiveStringReader::take(std::size_t count, std::string_view& out) {
    // The count is compared against the bytes that remain rather than against position_ + count,
    // so a huge count cannot overflow; position_ never passes the size.
    if (count > data_.size() - position_) {
        position_ = data_.size();
        return false;
    }
    out = data_.substr(position_, count);
    position_ += count;
    return true;
}

std::optional<std::uint64_t> ArchiveStringReader::readLength(bool& utf16, int depth) {
    std::string_view bytes;
    if (!take(1, bytes)) return std::nullopt;
    const auto first = static_cast<unsigned char>(bytes[0]);
    // Only byte 0xFF escapes to a longer form, so 0x05 means length 5.
    if (first < 0xFF) return first;
    if (!take(2, bytes)) return std::nullopt;
    const unsigned word =
        static_cast<unsigned char>(bytes[0]) | (static_cast<unsigned char>(bytes[1]) << 8);
    if (word == 0xFFFE) {
        // A UTF-16 marker announces the length in the same form; one marker is all there is.
        if (utf16 || depth > 0) {
            position_ = data_.size();
            return std::nullopt;
        }
        utf16 = true;
        return readLength(utf16, depth + 1);
    }
    if (word != 0xFFFF) return word;
    if (!take(4, bytes)) return std::nullopt;
    std::uint64_t length = 0;
    // Little-endian 32-bit: the loop starts at the last byte, so that byte ends up highest.
    for (int i = 3; i >= 0; --i)
        length = (length << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return length;
}

std::optional<ArchiveString> ArchiveStringReader::next() {
    ArchiveString result;
    const auto length = readLength(result.utf16, 0);
    if (!length) return std::nullopt;
    // For UTF-16 the length counts two-byte units, so length 3 takes 6 bytes. The product is
    // formed in 64 bits and cannot overflow.
    const std::uint64_t byteCount = result.utf16 ? *length * 2 : *length;
    if (byteCount > data_.size() - position_) {
        position_ = data_.size();
        return std::nullopt;
    }
    std::string_view text;
    // This take cannot fail, because the size was checked just above.
    take(static_cast<std::size_t>(byteCount), text);
    result.bytes = std::string(text);
    return result;
}

std::string archiveText(const ArchiveString& string, bool complemented) {
    std::string bytes = string.bytes;
    if (complemented)
        for (char& c : bytes)
            c = static_cast<char>(~static_cast<unsigned char>(c));
    if (!string.utf16) return platform::decodeFileText(bytes);

    std::string out;
    // An odd trailing byte has no partner and is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t unit =
            static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = static_cast<unsigned char>(bytes[i + 2]) |
                                 (static_cast<unsigned char>(bytes[i + 3]) << 8);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // A high and a low half combine, so 0xD83D followed by 0xDE00 gives 0x1F600.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF) unit = 0xFFFD; // an unpaired half
        platform::appendUtf8(out, unit);
    }
    return out;
}

} // namespace quillet
