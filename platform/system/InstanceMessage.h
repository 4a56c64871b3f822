// The bytes of one message between running instances of a program: a small, versioned record
// of a kind, three numbers and a path. Every field has a fixed place and the record says how
// long it is, so a reader checks it completely before it believes any of it; whatever does not
// fit (cut short, too long, another version, a kind the reader does not know, a length that
// disagrees with the bytes) is refused as a whole.
//
//   offset  size  field
//        0     4  length of the whole record in bytes, little-endian
//        4     2  version (kInstanceMessageVersion)
//        6     2  kind (1 .. the reader's highest known kind)
//        8     4  window, signed
//       12     4  x, signed
//       16     4  y, signed
//       20     4  length of the path in bytes
//       24     n  the path's bytes, no terminator, no NUL inside
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct InstanceMessage {
    std::uint16_t kind = 0;
    std::int32_t window = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string path; // the full path; any length up to kMaxInstanceMessagePath

    bool operator==(const InstanceMessage&) const = default;
};

inline constexpr std::uint16_t kInstanceMessageVersion = 1;
inline constexpr std::size_t kInstanceMessageHeader = 24;
// Paths far longer than any the system opens (PATH_MAX is 4096) still travel whole.
inline constexpr std::size_t kMaxInstanceMessagePath = 16384;
inline constexpr std::size_t kMaxInstanceMessageBytes =
    kInstanceMessageHeader + kMaxInstanceMessagePath;

// The record; nullopt for what no reader would take: kind 0, a path longer than the limit or
// with a NUL inside.
std::optional<std::vector<std::uint8_t>> encodeInstanceMessage(const InstanceMessage& message);

// The message, or nullopt when the bytes are not exactly one well-formed record of this version
// with a kind from 1 to highestKind.
std::optional<InstanceMessage> decodeInstanceMessage(std::span<const std::uint8_t> bytes,
                                                     std::uint16_t highestKind);

} // namespace platform
