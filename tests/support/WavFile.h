// Sound fixtures: a mono 16-bit PCM WAV file made from samples, for the player's sound tests and
// the loop benchmark.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

inline void writeMonoWav(const std::filesystem::path& path,
                         const std::vector<std::int16_t>& samples, std::uint32_t rate) {
    const auto put16 = [](std::string& out, std::uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    const auto put32 = [&](std::string& out, std::uint32_t v) {
        put16(out, static_cast<std::uint16_t>(v & 0xffff));
        put16(out, static_cast<std::uint16_t>(v >> 16));
    };
    std::string data;
    for (const std::int16_t sample : samples)
        put16(data, static_cast<std::uint16_t>(sample));
    std::string file = "RIFF";
    put32(file, static_cast<std::uint32_t>(36 + data.size()));
    file += "WAVEfmt ";
    put32(file, 16);       // format chunk size
    put16(file, 1);        // PCM
    put16(file, 1);        // mono
    put32(file, rate);     // samples per second
    put32(file, rate * 2); // bytes per second
    put16(file, 2);        // bytes per frame
    put16(file, 16);       // bits per sample
    file += "data";
    put32(file, static_cast<std::uint32_t>(data.size()));
    file += data;
    std::ofstream(path, std::ios::binary) << file;
}

} // namespace testing_support
