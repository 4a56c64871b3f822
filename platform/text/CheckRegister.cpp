/*
 * Runs the 16-bit check register over bytes, one bit at a time. textChecksum wraps a fresh seeded
 * register for a single text.
 */
#include "platform/text/CheckRegister.h"

namespace platform {

void CheckRegister::feed(std::string_view bytes) {
    std::uint16_t reg = value_;
    for (unsigned char byte : bytes) {
        for (int bit = 0; bit < 8; ++bit) {
            // Each input bit, least significant first, is compared with the register's top bit. On
            // a mismatch the shifted register takes the polynomial.
            const unsigned feedback = ((byte >> bit) & 1u) ^ ((reg >> 15) & 1u);
            reg = static_cast<std::uint16_t>(reg << 1);
            if (feedback) reg ^= 0x1021;
        }
    }
    value_ = reg;
}

std::uint16_t textChecksum(std::string_view bytes, std::uint16_t seed) {
    CheckRegister reg(seed);
    reg.feed(bytes);
    return reg.value();
}

} // namespace platform
