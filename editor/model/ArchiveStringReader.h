// Reads the length-prefixed strings of the earlier show files: a one-byte length below 255,
// else 0xFF and a 16-bit word that is the length, announces a 32-bit length (0xFFFF) or marks
// a UTF-16 string whose length follows in the same form (0xFFFE).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

struct ArchiveString {
    std::string bytes; // the text bytes as stored (for UTF-16: two bytes a unit, little-endian)
    bool utf16 = false;
};

class ArchiveStringReader {
public:
    ArchiveStringReader(std::string_view data, std::size_t position)
        : data_(data), position_(position) {}

    // The next string, or nullopt when the data ends before it does; after a failure the
    // reader stands at the end, so every later read fails as well.
    std::optional<ArchiveString> next();
    std::size_t position() const { return position_; }

private:
    std::optional<std::uint64_t> readLength(bool& utf16, int depth);
    bool take(std::size_t count, std::string_view& out);

    std::string_view data_;
    std::size_t position_;
};

// The text of a string after the optional complement (every byte XOR 0xFF), as UTF-8: UTF-16
// strings are converted, byte strings read by the file text rule.
std::string archiveText(const ArchiveString& string, bool complemented);

} // namespace quillet
