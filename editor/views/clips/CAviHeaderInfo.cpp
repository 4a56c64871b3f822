/*
 * Reads the fixed 244-byte start of an AVI file and turns it into the public fields of
 * CAviHeaderInfo. read opens the file, checks the path and hands the first bytes to readHeader.
 * readHeader copies them into header, tests the layout tags, then decodes little-endian fields at
 * fixed offsets. describeCodec fills codec and allowed from the compression and stream-handler
 * bytes. Both entry points call reset first, so a failed read always leaves valid false and the
 * numbers zero.
 */
#include "editor/views/clips/CAviHeaderInfo.h"

#include "editor/res/Strings.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace quillet {
namespace {

// One expected chunk tag at a fixed byte offset. Only tag.size() bytes are compared, ignoring
// case, so "AVI" at 8 tests bytes 8 to 10 and leaves byte 11 untested.
struct LayoutTag {
    std::size_t offset;
    std::string_view tag;
};

// Tested in this order; the first one missing makes the header unknown.
constexpr LayoutTag kLayout[] = {
    {0, "RIFF"},  {8, "AVI"},   {12, "LIST"},  {20, "hdrl"},  {24, "avi"},
    {88, "LIST"}, {96, "strl"}, {100, "strh"}, {164, "strf"},
};

// Byte offsets into header. They are valid only for the layout that kLayout has already confirmed.
constexpr std::size_t kTotalFrames = 48;
constexpr std::size_t kStreamCount = 56;
constexpr std::size_t kStreamHandler = 112;
constexpr std::size_t kScale = 128;
constexpr std::size_t kRate = 132;
constexpr std::size_t kBitmapWidth = 176;
constexpr std::size_t kBitmapHeight = 180;
constexpr std::size_t kBitCount = 186;
constexpr std::size_t kCompression = 188;

struct CodecRow {
    std::string_view prefix; // compared with the lower-case codec text
    std::string_view description;
    bool allowed;
};

// Searched in order and the first prefix match wins. A row with allowed false never clears an
// allowed that an earlier branch set.
constexpr CodecRow kCodecs[] = {
    {"cvid", "CVID; Cinepak Codec Radius Inc.", true},
    {"iv31", "IV31; Indeo Codec R3.1 by Intel", false},
    {"iv32", "IV32; Indeo Codec R3.2 by Intel", true},
    {"iv50", "IV50; Indeo Codec 5.10 by Intel", false},
    {"rle", "RLE; Microsoft RLE Codec", true},
    {"cram", "CRAM; Microsoft Video 1", true},
};

char lowerAscii(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The largest offset plus tag length is 164 + 4, which stays inside the 244-byte header.
bool tagAt(const std::array<std::uint8_t, CAviHeaderInfo::kHeaderSize>& header,
           const LayoutTag& t) {
    for (std::size_t i = 0; i < t.tag.size(); ++i)
        if (lowerAscii(static_cast<char>(header[t.offset + i])) != lowerAscii(t.tag[i]))
            return false;
    return true;
}

// Little-endian: the bytes 40 01 00 00 give 0x140 = 320.
std::uint32_t u32(const std::array<std::uint8_t, CAviHeaderInfo::kHeaderSize>& h, std::size_t at) {
    return static_cast<std::uint32_t>(h[at]) | static_cast<std::uint32_t>(h[at + 1]) << 8 |
           static_cast<std::uint32_t>(h[at + 2]) << 16 |
           static_cast<std::uint32_t>(h[at + 3]) << 24;
}

// Up to four characters, ending at a zero byte.
std::string fourCharacters(const std::array<std::uint8_t, CAviHeaderInfo::kHeaderSize>& h,
                           std::size_t at) {
    std::string text;
    // Stops at four bytes or at a zero byte, so "rle" followed by 0 gives "rle". At offset 188
    // this reads at most up to byte 191.
    for (std::size_t i = at; i < at + 4 && h[i] != 0; ++i)
        text.push_back(static_cast<char>(h[i]));
    return text;
}

} // namespace

bool isAviPath(std::string_view path) {
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
    const std::size_t at = lower.find(".avi");
    // at > 0 rejects a name whose first occurrence of ".avi" is at character 0.
    return at != std::string::npos && at > 0;
}

// Shared by read and readHeader so that no field from an earlier clip survives a failure.
void CAviHeaderInfo::reset() {
    header.fill(0);
    valid = allowed = false;
    codec.clear();
    error.clear();
    width = height = streams = frames = framesPerSecond = bitsPerPixel = 0;
}

bool CAviHeaderInfo::read(std::string_view path) {
    reset();
    std::ifstream file{std::string(path), std::ios::binary};
    // Both an unopenable file and a non-AVI path give false with error left empty.
    if (!file.is_open() || !isAviPath(path)) return false;
    std::array<std::uint8_t, kHeaderSize> first{};
    file.read(reinterpret_cast<char*>(first.data()), kHeaderSize);
    // A file shorter than kHeaderSize fails here, before any tag is tested.
    if (static_cast<std::size_t>(file.gcount()) < kHeaderSize) return false;
    return readHeader(first);
}

bool CAviHeaderInfo::readHeader(std::span<const std::uint8_t> firstBytes) {
    reset();
    if (firstBytes.size() < kHeaderSize) return false;
    std::copy_n(firstBytes.begin(), kHeaderSize, header.begin());
    // Tags are tested in table order; the first miss sets error and stops. header still holds the
    // copied bytes, but the other fields stay reset.
    for (const LayoutTag& tag : kLayout) {
        if (!tagAt(header, tag)) {
            error = text(kClipUnknownFileHeader);
            return false;
        }
    }
    describeCodec();
    // The 32-bit value is truncated to 16 bits, so sizes above 65535 wrap.
    width = static_cast<std::uint16_t>(u32(header, kBitmapWidth));
    // A negative height only says that the rows are stored top down; the size is its amount.
    const auto storedHeight = static_cast<std::int32_t>(u32(header, kBitmapHeight));
    // The amount is taken in unsigned arithmetic: a stored -480 (0xFFFFFE20) gives 0u - 0xFFFFFE20
    // = 480.
    height =
        static_cast<std::uint16_t>(storedHeight < 0 ? 0u - static_cast<std::uint32_t>(storedHeight)
                                                    : static_cast<std::uint32_t>(storedHeight));
    streams = static_cast<std::uint16_t>(u32(header, kStreamCount));
    frames = static_cast<std::uint16_t>(u32(header, kTotalFrames));
    const std::uint32_t scale = u32(header, kScale);
    // A zero scale gives 0 instead of dividing by zero. The division truncates, so rate 30000 with
    // scale 1001 gives 29.
    framesPerSecond = scale == 0 ? 0 : static_cast<std::uint16_t>(u32(header, kRate) / scale);
    // A 16-bit little-endian value, unlike the 32-bit reads above.
    bitsPerPixel = static_cast<std::uint16_t>(header[kBitCount] | header[kBitCount + 1] << 8);
    valid = true;
    return true;
}

// The first compression byte chooses the source. 0 means uncompressed, but only when the stream
// handler also starts with 0; otherwise the codec is "Unknown". 1 means RLE. A byte from 48 to 127
// means the compression field holds the four characters. Any other byte means the stream handler's
// four characters are used.
void CAviHeaderInfo::describeCodec() {
    const std::uint8_t c = header[kCompression];
    if (c == 0) {
        if (header[kStreamHandler] == 0) {
            codec = "Uncompressed";
            allowed = true;
        } else {
            codec = "Unknown";
        }
    } else if (c == 1) {
        codec = "RLE";
        allowed = true;
    } else if (c >= 48 && c <= 127) {
        codec = fourCharacters(header, kCompression);
    } else {
        codec = fourCharacters(header, kStreamHandler);
    }
    // An empty text, for example a stream handler starting with a zero byte, keeps codec empty and
    // allowed false.
    if (codec.empty()) return;
    std::string lower = codec;
    std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
    for (const CodecRow& row : kCodecs) {
        // A prefix test, so "cvidx" also matches the "cvid" row. The fixed texts "uncompressed"
        // and "unknown" match no row, while "RLE" matches the "rle" row and gets its description.
        if (lower.starts_with(row.prefix)) {
            codec = row.description;
            if (row.allowed) allowed = true;
            break;
        }
    }
}

} // namespace quillet
