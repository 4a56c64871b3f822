/*
 * Writes and reads the fixed little-endian record. Encoding refuses what decoding would refuse,
 * then writes the 24-byte header followed by the path bytes. Decoding checks the size bounds, both
 * length fields, the version and the kind before it copies any path byte, so a message comes back
 * whole or not at all.
 */
#include "platform/system/InstanceMessage.h"

#include <algorithm>

namespace platform {
namespace {

// Appends the low `bytes` bytes of value, least significant first; a 2-byte field keeps only the
// low 16 bits.
void putUnsigned(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t getUnsigned(std::span<const std::uint8_t> bytes, std::size_t offset, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= std::uint32_t(bytes[offset + std::size_t(i)]) << (8 * i);
    return value;
}

// Reads four bytes as unsigned and reinterprets them, so 0xFFFFFFFF comes back as -1, undoing the
// cast made when encoding.
std::int32_t getSigned(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int32_t>(getUnsigned(bytes, offset, 4));
}

} // namespace

std::optional<std::vector<std::uint8_t>> encodeInstanceMessage(const InstanceMessage& message) {
    if (message.kind == 0 || message.path.size() > kMaxInstanceMessagePath ||
        message.path.find('\0') != std::string::npos)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(kInstanceMessageHeader + message.path.size());
    // The first field counts the whole record: a 2-byte path gives 24 + 2 = 26.
    putUnsigned(out, std::uint32_t(kInstanceMessageHeader + message.path.size()), 4);
    putUnsigned(out, kInstanceMessageVersion, 2);
    putUnsigned(out, message.kind, 2);
    putUnsigned(out, static_cast<std::uint32_t>(message.window), 4);
    putUnsigned(out, static_cast<std::uint32_t>(message.x), 4);
    putUnsigned(out, static_cast<std::uint32_t>(message.y), 4);
    putUnsigned(out, std::uint32_t(message.path.size()), 4);
    out.insert(out.end(), message.path.begin(), message.path.end());
    return out;
}

std::optional<InstanceMessage> decodeInstanceMessage(std::span<const std::uint8_t> bytes,
                                                     std::uint16_t highestKind) {
    if (bytes.size() < kInstanceMessageHeader || bytes.size() > kMaxInstanceMessageBytes)
        return std::nullopt;
    // The size was checked first, so every fixed offset read below lies inside the bytes.
    if (getUnsigned(bytes, 0, 4) != bytes.size()) return std::nullopt;
    if (getUnsigned(bytes, 4, 2) != kInstanceMessageVersion) return std::nullopt;
    InstanceMessage message;
    message.kind = static_cast<std::uint16_t>(getUnsigned(bytes, 6, 2));
    if (message.kind == 0 || message.kind > highestKind) return std::nullopt;
    message.window = getSigned(bytes, 8);
    message.x = getSigned(bytes, 12);
    message.y = getSigned(bytes, 16);
    const std::uint32_t pathBytes = getUnsigned(bytes, 20, 4);
    // The path length must agree with the bytes actually received, so a datagram with trailing or
    // missing bytes is refused.
    if (pathBytes != bytes.size() - kInstanceMessageHeader) return std::nullopt;
    const auto path = bytes.subspan(kInstanceMessageHeader);
    if (std::find(path.begin(), path.end(), std::uint8_t(0)) != path.end()) return std::nullopt;
    message.path.assign(path.begin(), path.end());
    return message;
}

} // namespace platform
