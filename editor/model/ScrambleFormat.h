// The scrambled image file: a 64-byte header and the original bytes, every whole 44-byte block
// XORed with the transformation key. The player reads the same format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillet {

inline constexpr std::size_t kScrambledHeaderSize = 64;
inline constexpr std::size_t kTransformKeyLength = 44;
inline constexpr std::size_t kMaxPasswordCharacters = 16;
inline constexpr std::size_t kMinSecretCharacters = 5;
inline constexpr std::string_view kKeyCheckTag = " _V2_ ";
inline constexpr std::uint16_t kScrambleMethod = 1;

using TransformKey = std::array<std::uint8_t, kTransformKeyLength>;

// Key B: byte i of the 49-character source raised by i, the first 44 bytes.
TransformKey builtInKey(std::string_view keySource);
// With a password, its first 16 bytes (blank-padded) are XORed into bytes 0..15 and again into
// 16..31; without one the key is B.
TransformKey transformKeyFor(const TransformKey& builtIn, std::string_view password);
// XOR is its own inverse: the same call scrambles and descrambles. A tail shorter than one
// block stays as it is.
void transformPayload(char* data, std::size_t size, const TransformKey& key);

// A password counts with at most its first 16 characters.
std::string cutPassword(std::string_view password);

// The original's extension as the header gives it becomes part of a file name: letters and
// digits only, one to four of them, so that no header can name a folder or a control character.
bool isPlainExtension(std::string_view extension);
// Secrets are checked over the bytes the player's system sees: Windows-1252 where every
// character fits, else UTF-8.
std::string secretBytes(std::string_view text);
std::size_t characterCount(std::string_view utf8);
// The text checksum of a password or key (the show file's check register and seed).
std::uint16_t secretChecksum(std::string_view text);
// Checksum as five digits and length as at least two; seven blanks for an empty key.
std::string keyCheckText(std::string_view key);

struct ScrambledHeader {
    std::string tag;       // "XGP" or "XGS"
    std::string extension; // of the original file, upper case, at most 4 characters
    std::uint16_t method = kScrambleMethod;
    std::uint16_t passwordFlag = 0;
    std::uint16_t passwordCheck = 0;
    std::array<std::uint8_t, 48> keyField{}; // offset 16: " _V2_ " and the key check text

    bool needsPassword() const { return (passwordFlag & 1u) != 0; }
    bool hasKeyCheckTag() const;
    // The seven characters after the tag.
    std::string storedKeyCheck() const;
    // Older format: the 33 bytes at offset 16 unmasked, up to the first zero byte.
    std::string olderFormatKey(std::uint8_t addend) const;
};

// The header for scrambling a file with this extension (dot optional), password and key.
ScrambledHeader makeHeader(std::string_view extension, std::string_view password,
                           std::string_view key);
std::string encodeHeader(const ScrambledHeader& header);
// bytes must hold at least 64 bytes.
ScrambledHeader decodeHeader(std::string_view bytes);

} // namespace quillet
