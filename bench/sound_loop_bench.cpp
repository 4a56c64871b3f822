// The background sound's loop point: a one-second sound played in a loop the way the player
// plays it (the same stream, the file queued again before its end), its output captured as
// samples in real time instead of going to a sound device. The signal never comes near zero,
// so every sample near zero is a gap; the loop points are where the file started again.
//
//   build/release/bin/sound_loop_bench [loops]      (default 5)
#include "player/media/MediaStream.h"
#include "tests/support/WavFile.h"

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

// One second of a 441 Hz square wave of +-8000: no sample is near zero.
void writeSquareWav(const std::filesystem::path& path) {
    std::vector<std::int16_t> samples(kRate);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i / 50) % 2 ? -8000 : 8000;
    testing_support::writeMonoWav(path, samples, kRate);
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
