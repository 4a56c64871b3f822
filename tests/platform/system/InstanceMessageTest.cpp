/*
 * Tests the binary record one running instance sends another. encodeInstanceMessage turns an
 * InstanceMessage {kind, window, x, y, path} into a 24-byte little-endian header followed by the
 * raw path bytes, or refuses. decodeInstanceMessage, given the highest kind the reader knows,
 * returns the message or nothing. The tests check, in turn, that messages round-trip, that the
 * exact bytes are pinned, that each single damage to a good record is refused, and that the writer
 * refuses whatever the reader would refuse.
 */
#include "platform/system/InstanceMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using platform::decodeInstanceMessage;
using platform::encodeInstanceMessage;
using platform::InstanceMessage;
using platform::kInstanceMessageHeader;
using platform::kMaxInstanceMessageBytes;
using platform::kMaxInstanceMessagePath;

namespace {

// Passed to every decode as the highest accepted kind: kind 10 decodes, and kind 11 is refused in
// the damaged-record cases.
constexpr std::uint16_t kHighestKind = 10;

// Marks the test failed when encoding refuses, yet still returns an empty vector, so the calling
// loop goes on to its other cases.
std::vector<std::uint8_t> encoded(const InstanceMessage& message) {
    const auto bytes = encodeInstanceMessage(message);
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(std::vector<std::uint8_t>{});
}

// Overwrites size bytes at offset with value, lowest byte first, matching the record's byte order.
// For example, value 13 with size 4 at offset 20 writes 13,0,0,0 into the path-length field. The
// caller must keep offset + size within bytes.
void putField(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes[offset + std::size_t(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

TEST(InstanceMessage, RoundTripsEveryField) {
    // Byte 0xE4 followed by 'r' is not valid UTF-8, so this case shows that the path travels as
    // plain bytes with no check of its encoding.
    const std::string nonUtf8 = std::string("/photos/") + char(0xE4) + "rger";
    for (const InstanceMessage& message : {
             InstanceMessage{10, 0, 0, 0, "/home/user/Bilder/Urlaub 2007"},
             // Far past the 300 characters a fixed block once held: the whole path travels.
             InstanceMessage{10, 0, 0, 0, "/" + std::string(5000, 'a')},
             InstanceMessage{10, 0, 0, 0, "/" + std::string(kMaxInstanceMessagePath - 1, 'b')},
             InstanceMessage{10, 0, 0, 0, nonUtf8},
             InstanceMessage{3, 7, 201, 1, ""},
             InstanceMessage{3, INT32_MAX, INT32_MIN, -1, ""},
             InstanceMessage{1, 1, 0, 0, ""},
         }) {
        const std::vector<std::uint8_t> bytes = encoded(message);
        // The record is exactly the header plus the path, with no terminator or padding: "/a"
        // gives 24 + 2 = 26 bytes.
        EXPECT_EQ(bytes.size(), kInstanceMessageHeader + message.path.size());
        // Streaming the path size names the failing case, since several cases share the same kind
        // and coordinates.
        EXPECT_EQ(decodeInstanceMessage(bytes, kHighestKind), message) << message.path.size();
    }
}

TEST(InstanceMessage, TheLayoutIsFixed) {
    // Instances of different builds read each other: the bytes themselves are the contract.
    const std::vector<std::uint8_t> bytes = encoded({3, 2, -1, 0x01020304, "/a"});
    // The length counts the whole record including itself (26 = 24 + 2). The path length sits at
    // offset 20. x of -1 becomes four 0xFF bytes, and y of 0x01020304 is stored lowest byte first
    // as 4,3,2,1.
    const std::vector<std::uint8_t> expected = {26,   0,    0,    0,    // length
                                                1,    0,                // version
                                                3,    0,                // kind
                                                2,    0,    0,    0,    // window
                                                0xFF, 0xFF, 0xFF, 0xFF, // x
                                                4,    3,    2,    1,    // y
                                                2,    0,    0,    0,    // path length
                                                '/',  'a'};
    EXPECT_EQ(bytes, expected);
}

TEST(InstanceMessage, RefusesWhatIsNotOneWholeRecord) {
    // A valid 36-byte record (24-byte header plus the 12 bytes of "/photos/trip"); each case below
    // spoils exactly one thing in a copy of it.
    const std::vector<std::uint8_t> good = encoded({10, 0, 0, 0, "/photos/trip"});
    struct Case {
        const char* what;
        std::function<std::vector<std::uint8_t>()> bytes;
    };
    const std::vector<Case> cases = {
        {"nothing", [] { return std::vector<std::uint8_t>{}; }},
        {"a header cut short", [&] { return std::vector(good.begin(), good.begin() + 23); }},
        {"the path cut short", [&] { return std::vector(good.begin(), good.end() - 1); }},
        {"a byte after the record",
         [&] {
             auto bytes = good;
             bytes.push_back('x');
             return bytes;
         }},
        {"length larger than the bytes",
         [&] {
             auto bytes = good;
             // Claims 37 bytes where 36 are present, so the length field and the buffer disagree.
             putField(bytes, 0, std::uint32_t(good.size() + 1), 4);
             return bytes;
         }},
        {"length smaller than the bytes",
         [&] {
             auto bytes = good;
             putField(bytes, 0, std::uint32_t(good.size() - 1), 4);
             return bytes;
         }},
        {"path length larger than the bytes",
         [&] {
             auto bytes = good;
             // Offset 20 is the path length: 13 claims one byte more than the 12-byte path, while
             // the total length still says 36.
             putField(bytes, 20, 13, 4);
             return bytes;
         }},
        {"path length smaller than the bytes",
         [&] {
             auto bytes = good;
             putField(bytes, 20, 11, 4);
             return bytes;
         }},
        {"path length of four gigabytes",
         [&] {
             auto bytes = good;
             // A path length no record could hold, which the total length of 36 cannot match
             // either.
             putField(bytes, 20, 0xFFFFFFFF, 4);
             return bytes;
         }},
        {"a later version",
         [&] {
             auto bytes = good;
             // Offset 4 is the two-byte version; only version 1 is accepted, so 2 here and 0 below
             // are both refused.
             putField(bytes, 4, 2, 2);
             return bytes;
         }},
        {"version 0",
         [&] {
             auto bytes = good;
             putField(bytes, 4, 0, 2);
             return bytes;
         }},
        {"kind 0",
         [&] {
             auto bytes = good;
             // Offset 6 is the two-byte kind; kind 0 is refused, just as the writer refuses to
             // produce it.
             putField(bytes, 6, 0, 2);
             return bytes;
         }},
        {"a kind past the known ones",
         [&] {
             auto bytes = good;
             putField(bytes, 6, kHighestKind + 1, 2);
             return bytes;
         }},
        {"a NUL inside the path",
         [&] {
             auto bytes = good;
             // Puts a NUL in the fourth byte of the path while every length stays consistent.
             bytes[kInstanceMessageHeader + 3] = 0;
             return bytes;
         }},
        {"oversized though consistent",
         [] {
             // Every length, the version and the kind agree, and window, x and y are left as 'p'
             // bytes, so only the size cap on the whole record can refuse this one.
             std::vector<std::uint8_t> bytes(kMaxInstanceMessageBytes + 1, 'p');
             putField(bytes, 0, std::uint32_t(bytes.size()), 4);
             putField(bytes, 4, 1, 2);
             putField(bytes, 6, 10, 2);
             putField(bytes, 20, std::uint32_t(bytes.size() - kInstanceMessageHeader), 4);
             return bytes;
         }},
    };
    // Proves the unaltered record decodes, so each refusal below comes from its own single fault.
    ASSERT_TRUE(decodeInstanceMessage(good, kHighestKind));
    for (const Case& c : cases)
        EXPECT_FALSE(decodeInstanceMessage(c.bytes(), kHighestKind)) << c.what;
}

TEST(InstanceMessage, WritesNothingAReaderWouldRefuse) {
    for (const InstanceMessage& message : {
             // These are refused in order: kind 0, a path one byte longer than
             // kMaxInstanceMessagePath, and an embedded NUL (built with an explicit length of 4 so
             // the NUL is kept).
             InstanceMessage{0, 0, 0, 0, "/a"},
             InstanceMessage{10, 0, 0, 0, "/" + std::string(kMaxInstanceMessagePath, 'a')},
             InstanceMessage{10, 0, 0, 0, std::string("/a\0b", 4)},
         })
        EXPECT_FALSE(encodeInstanceMessage(message)) << message.path.size();
}
