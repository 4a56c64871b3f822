/*
 * Builds, writes and reads the 64-byte header of a scrambled file, and derives the 44-byte key
 * that scrambles its payload. makeHeader fills a ScrambledHeader from an extension, a password and
 * a key. encodeHeader lays that header out as bytes, and decodeHeader reads them back.
 * transformKeyFor mixes the password into key B from builtInKey, and transformPayload applies the
 * result. Password and key checks pass through cutPassword and secretBytes, so both are
 * checksummed over at most 16 characters in one encoding.
 */
#include "editor/model/ScrambleFormat.h"

#include "editor/model/ShowConstants.h"
#include "platform/text/CheckRegister.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cstdio>

namespace quillet {
namespace {

// Little-endian: 0x1234 is written as 0x34 at offset and 0x12 at offset + 1. The string must
// already hold both bytes.
void putUint16(std::string& out, std::size_t offset, std::uint16_t value) {
    out[offset] = static_cast<char>(value & 0xFF);
    out[offset + 1] = static_cast<char>(value >> 8);
}

// Each byte is widened through unsigned char, so a byte of 0x80 or above does not sign-extend into
// the high half. The input must hold offset + 1.
std::uint16_t getUint16(std::string_view in, std::size_t offset) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(in[offset]) |
                                      (static_cast<unsigned char>(in[offset + 1]) << 8));
}

// A UTF-8 continuation byte has its top two bits set to 10. Every other byte starts a character.
bool isUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

// The sum wraps modulo 256, so byte 122 at i = 10 becomes 132. A source shorter than 44 bytes
// leaves the remaining key bytes zero, and characters past the 44th are unused.
TransformKey builtInKey(std::string_view keySource) {
    TransformKey key{};
    for (std::size_t i = 0; i < key.size() && i < keySource.size(); ++i)
        key[i] = static_cast<std::uint8_t>(static_cast<unsigned char>(keySource[i]) + i);
    return key;
}

// Only the first 16 bytes of the encoded, cut password count, so multibyte characters can push
// later characters out. For example, "ab" becomes 'a', 'b' and 14 blanks. Bytes 32..43 of key B
// are never changed.
TransformKey transformKeyFor(const TransformKey& builtIn, std::string_view password) {
    if (password.empty()) return builtIn;
    std::array<std::uint8_t, kMaxPasswordCharacters> padded;
    padded.fill(' ');
    const std::string bytes = secretBytes(cutPassword(password));
    std::copy_n(bytes.begin(), std::min(bytes.size(), padded.size()), padded.begin());
    TransformKey key = builtIn;
    for (std::size_t i = 0; i < 16; ++i) {
        key[i] ^= padded[i];
        key[i + 16] ^= padded[i];
    }
    return key;
}

// Each block restarts at key byte 0. With 100 bytes, whole is 88: two blocks are XORed and the
// last 12 bytes stay unchanged. Fewer than 44 bytes are left untouched.
void transformPayload(char* data, std::size_t size, const TransformKey& key) {
    const std::size_t whole = size - size % kTransformKeyLength;
    for (std::size_t block = 0; block < whole; block += kTransformKeyLength) {
        char* bytes = data + block;
        for (std::size_t j = 0; j < kTransformKeyLength; ++j)
            bytes[j] = static_cast<char>(static_cast<std::uint8_t>(bytes[j]) ^ key[j]);
    }
}

// Counts the bytes that start a character, so the two-byte "é" counts as one.
std::size_t characterCount(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return !isUtf8Continuation(c); }));
}

bool isPlainExtension(std::string_view extension) {
    if (extension.empty() || extension.size() > 4) return false;
    return std::all_of(extension.begin(), extension.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// The limit is checked when a lead byte is met with 16 characters already counted. The cut
// therefore falls just before the 17th character and keeps the continuation bytes of the 16th.
// Twenty ASCII characters give the first 16.
std::string cutPassword(std::string_view password) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < password.size(); ++i) {
        if (isUtf8Continuation(password[i])) continue;
        if (characters++ == kMaxPasswordCharacters) return std::string(password.substr(0, i));
    }
    return std::string(password);
}

std::string secretBytes(std::string_view text) {
    return platform::encodeFileText(text);
}

std::uint16_t secretChecksum(std::string_view text) {
    return platform::textChecksum(secretBytes(text), kCheckRegisterSeed);
}

// For example, checksum 123 over 9 bytes gives "0012309".
std::string keyCheckText(std::string_view key) {
    if (key.empty()) return std::string(7, ' ');
    char text[32];
    std::snprintf(text, sizeof text, "%05u%02zu", static_cast<unsigned>(secretChecksum(key)),
                  secretBytes(key).size());
    return text;
}

bool ScrambledHeader::hasKeyCheckTag() const {
    return std::equal(kKeyCheckTag.begin(), kKeyCheckTag.end(), keyField.begin());
}

std::string ScrambledHeader::storedKeyCheck() const {
    std::string out;
    // Reads the seven bytes after the six-byte tag, stopping early at a zero byte.
    for (std::size_t i = kKeyCheckTag.size(); i < kKeyCheckTag.size() + 7; ++i) {
        if (keyField[i] == 0) break;
        out += static_cast<char>(keyField[i]);
    }
    return out;
}

// Byte i is XORed with (i + addend) taken modulo 256. Reading stops at the first byte that unmasks
// to zero, so the result holds at most 33 characters.
std::string ScrambledHeader::olderFormatKey(std::uint8_t addend) const {
    std::string out;
    for (std::size_t i = 0; i < 33; ++i) {
        const auto byte =
            static_cast<std::uint8_t>(keyField[i] ^ static_cast<std::uint8_t>(i + addend));
        if (byte == 0) break;
        out += static_cast<char>(byte);
    }
    return out;
}

ScrambledHeader makeHeader(std::string_view extension, std::string_view password,
                           std::string_view key) {
    ScrambledHeader header;
    const std::string cut = cutPassword(password);
    // The tag tells whether the file needs a password: "XGP" with one, "XGS" without. passwordFlag
    // and passwordCheck below follow the same test on the cut password.
    header.tag = cut.empty() ? "XGS" : "XGP";
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    header.extension = platform::toUpperForCompare(extension.substr(0, 4));
    header.passwordFlag = cut.empty() ? 0 : 1;
    header.passwordCheck = cut.empty() ? 0 : secretChecksum(cut);
    const std::string check = std::string(kKeyCheckTag) + keyCheckText(key);
    // At most 47 bytes are copied, so the last byte of keyField keeps the zero from its
    // initializer.
    std::copy_n(check.begin(), std::min(check.size(), header.keyField.size() - 1),
                header.keyField.begin());
    return header;
}

// Layout: tag at 0..2, zero at 3, extension at 4..7, method at 8, flag at 10 and password check at
// 12 (each little-endian), zero at 14..15, then the 48-byte keyField from 16 to 63.
std::string encodeHeader(const ScrambledHeader& header) {
    std::string out(kScrambledHeaderSize, '\0');
    std::copy_n(header.tag.begin(), std::min<std::size_t>(header.tag.size(), 3), out.begin());
    std::copy_n(header.extension.begin(), std::min<std::size_t>(header.extension.size(), 4),
                out.begin() + 4);
    putUint16(out, 8, header.method);
    putUint16(out, 10, header.passwordFlag);
    putUint16(out, 12, header.passwordCheck);
    std::copy(header.keyField.begin(), header.keyField.end(), out.begin() + 16);
    return out;
}

ScrambledHeader decodeHeader(std::string_view bytes) {
    ScrambledHeader header;
    header.tag = std::string(bytes.substr(0, 3));
    // The extension ends at the first zero byte within 4..7, so "GIF" followed by a zero reads as
    // three characters.
    for (std::size_t i = 4; i < 8 && bytes[i] != '\0'; ++i)
        header.extension += bytes[i];
    header.method = getUint16(bytes, 8);
    header.passwordFlag = getUint16(bytes, 10);
    header.passwordCheck = getUint16(bytes, 12);
    std::copy_n(bytes.begin() + 16, header.keyField.size(), header.keyField.begin());
    return header;
}

} // namespace quillet
