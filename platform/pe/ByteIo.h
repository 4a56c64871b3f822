// Little-endian reads and writes for the PE layer. Reads are bounds-checked: a read outside the
// bytes yields 0 and marks the reader as failed, so a parser can read a whole structure and test
// once at the end instead of before every field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::pe {

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    bool has(std::uint64_t offset, std::uint64_t size) const {
        return offset <= bytes_.size() && size <= bytes_.size() - offset;
    }
    std::uint8_t u8(std::uint64_t offset) { return static_cast<std::uint8_t>(read(offset, 1)); }
    std::uint16_t u16(std::uint64_t offset) { return static_cast<std::uint16_t>(read(offset, 2)); }
    std::uint32_t u32(std::uint64_t offset) { return static_cast<std::uint32_t>(read(offset, 4)); }
    std::uint64_t u64(std::uint64_t offset) { return read(offset, 8); }
    std::string_view slice(std::uint64_t offset, std::uint64_t size) {
        if (!has(offset, size)) {
            failed_ = true;
            return {};
        }
        return bytes_.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
    }

    bool failed() const { return failed_; }
    std::size_t size() const { return bytes_.size(); }

private:
    std::uint64_t read(std::uint64_t offset, int width) {
        if (!has(offset, static_cast<std::uint64_t>(width))) {
            failed_ = true;
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = (value << 8) |
                    static_cast<unsigned char>(bytes_[static_cast<std::size_t>(offset) + i]);
        return value;
    }

    std::string_view bytes_;
    bool failed_ = false;
};

// Writes into a buffer that the caller has sized; the offsets are the caller's to get right.
inline void put16(std::string& out, std::size_t offset, std::uint16_t value) {
    out[offset] = static_cast<char>(value & 0xFF);
    out[offset + 1] = static_cast<char>(value >> 8);
}
inline void put32(std::string& out, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
inline void put64(std::string& out, std::size_t offset, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::uint64_t alignUp(std::uint64_t value, std::uint64_t alignment) {
    return alignment == 0 ? value : (value + alignment - 1) / alignment * alignment;
}

} // namespace platform::pe
