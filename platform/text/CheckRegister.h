// The 16-bit check register (CCITT polynomial, bits fed least significant first, no final XOR)
// that the show file's stamps and the scrambled files' checks share with the player.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

class CheckRegister {
public:
    explicit CheckRegister(std::uint16_t seed) : value_(seed) {}
    void feed(std::string_view bytes);
    std::uint16_t value() const { return value_; }

private:
    std::uint16_t value_;
};

// The check number of a text: the register after feeding every byte of it.
std::uint16_t textChecksum(std::string_view bytes, std::uint16_t seed);

} // namespace platform
