// The inspection of an AVI clip's file header: the fixed chunk layout of a plain AVI file, the
// frame size, a few counts, and whether the player can play the codec. Only the first 244 bytes
// are read; no video is decoded.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillet {

class CAviHeaderInfo {
public:
    static constexpr std::size_t kHeaderSize = 244;

    // True when the file is an AVI clip with the expected layout; fills the fields. Every
    // failure gives false without a message; error is set only when a layout tag is missing.
    bool read(std::string_view path);
    // The same tests on the first bytes of a file (fewer than 244 bytes give false).
    bool readHeader(std::span<const std::uint8_t> firstBytes);

    std::array<std::uint8_t, kHeaderSize> header{};
    bool valid = false;
    bool allowed = false;
    std::string codec;
    std::string error;
    std::uint16_t width = 0;
    std::uint16_t height = 0; // of a top-down frame (negative in the file) too
    std::uint16_t streams = 0;
    std::uint16_t frames = 0;
    std::uint16_t framesPerSecond = 0;
    std::uint16_t bitsPerPixel = 0;

private:
    void reset();
    void describeCodec();
};

// Whether a path counts as an AVI path: ".avi" occurs in its lower-case form after the first
// character (anywhere, so C:\clips.avi\movie.mpg counts too).
bool isAviPath(std::string_view path);

} // namespace quillet
