// The background sound's loop point: a one-second sound played in a loop the way the player
// plays it (the same stream, the file queued again before its end), its output captured as
// samples in real time instead of going to a sound device. The signal never comes near zero,
// so every sample near zero is a gap; the loop points are where the file started again.
//
//   build/release/bin/sound_loop_bench [loops]      (default 5)
#include "player/media/MediaStream.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRate = 44100;

void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// One second of a 441 Hz square wave of +-8000: no sample is near zero.
void writeSquareWav(const std::filesystem::path& path) {
    std::string data;
    for (int i = 0; i < kRate; ++i)
        put16(data,
              static_cast<std::uint16_t>(static_cast<std::int16_t>((i / 50) % 2 ? -8000 : 8000)));
    std::string file = "RIFF";
    put32(file, static_cast<std::uint32_t>(36 + data.size()));
    file += "WAVEfmt ";
    put32(file, 16);
    put16(file, 1);
    put16(file, 1);
    put32(file, kRate);
    put32(file, kRate * 2);
    put16(file, 2);
    put16(file, 16);
    file += "data";
    put32(file, static_cast<std::uint32_t>(data.size()));
    file += data;
    std::ofstream(path, std::ios::binary) << file;
}

} // namespace

int main(int argc, char** argv) {
    const int loops = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sound_loop_bench." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto wav = folder / "square.wav";
    const auto raw = folder / "out.raw";
    writeSquareWav(wav);

    orvane::media::StreamOptions options;
    options.loop = true;
    options.audioSink = "audioconvert ! audioresample ! audio/x-raw,format=S16LE,channels=1,rate=" +
                        std::to_string(kRate) + " ! filesink sync=true location=" + raw.string();
    orvane::media::MediaStream stream;
    if (!stream.play(wav.string(), options)) {
        std::fprintf(stderr, "sound_loop_bench: %s\n", stream.error().c_str());
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    // Played in real time: a little more than the loops asked for, then stopped.
    while (stream.loops() < loops || std::chrono::steady_clock::now() - started <
                                         std::chrono::milliseconds(1000 * loops + 500)) {
        if (stream.poll() != orvane::media::StreamState::Playing) {
            std::fprintf(stderr, "sound_loop_bench: the stream ended: %s\n",
                         stream.error().c_str());
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const int restarts = stream.loops();
    stream.stop();

    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    const std::size_t samples = bytes.size() / 2;
    std::size_t silent = 0, longest = 0, run = 0, edges = 0;
    int previous = 0;
    for (std::size_t i = 0; i < samples; ++i) {
        const auto v =
            static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                      (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
        // The last run of the capture is where it was stopped, not a loop point.
        if (std::abs(v) < 4000) {
            ++silent;
            longest = std::max(longest, ++run);
        } else {
            run = 0;
        }
        if (i > 0 && (v > 0) != (previous > 0)) ++edges;
        previous = v;
    }
    // A gapless loop keeps the square wave's rhythm: an edge every 50 samples.
    const std::size_t expectedEdges = samples > 0 ? (samples - 1) / 50 : 0;
    std::printf("loop points: %d, captured %zu samples (%.3f s)\n", restarts, samples,
                static_cast<double>(samples) / kRate);
    std::printf("samples near zero: %zu (longest run %zu = %.3f ms)\n", silent, longest,
                1000.0 * static_cast<double>(longest) / kRate);
    std::printf("square-wave edges: %zu, expected for a gapless signal: %zu\n", edges,
                expectedEdges);
    std::filesystem::remove_all(folder);
    return 0;
}
