// Decoding sounds and clips offline and encoding a video file, through GStreamer, for the
// export of a show as a video: no clock, no sound device, as fast as the machine goes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvane::media {

// The sound of the video: 48 kHz, two channels, 16-bit samples interleaved.
inline constexpr int kVideoAudioRate = 48000;
inline constexpr int kVideoAudioChannels = 2;

// The sound of a file (a sound, or a clip's sound track) decoded whole into the video's
// format; nullopt with the reason when it cannot be decoded. A clip without sound gives an
// empty track.
std::optional<std::vector<std::int16_t>> decodeSound(const std::string& path, std::string* error);

// How long a clip or sound plays, in microseconds; nullopt when it cannot be played.
std::optional<std::int64_t> mediaLength(const std::string& path);

// The frames of a clip read in order: frameAt(t) gives the frame on screen t microseconds
// after the clip started (0xffRRGGBB, row after row), reading on as far as needed.
class ClipFrames {
public:
    explicit ClipFrames(const std::string& path);
    ~ClipFrames();
    ClipFrames(const ClipFrames&) = delete;
    ClipFrames& operator=(const ClipFrames&) = delete;
    // false when there is no frame (yet, or the clip cannot be decoded)
    bool frameAt(std::int64_t time, int& width, int& height, const std::uint32_t*& pixels);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

enum class VideoFormat { WebM, Mp4 };

// The GStreamer elements a format needs that are not installed (empty: it can be written).
std::vector<std::string> missingEncoderElements(VideoFormat format);

// Writes a video file: frames of 32-bit pixels (B, G, R, x in memory) and the sound, each
// pushed with its time; both streams are pushed in step.
class VideoEncoder {
public:
    VideoEncoder();
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    bool open(VideoFormat format, const std::string& path, int width, int height, int fps);
    // Frame `number` (its time follows from the rate); stride in bytes.
    bool pushFrame(std::int64_t number, const std::uint8_t* pixels, int stride);
    // Samples from `firstSample` on (per channel).
    bool pushSound(std::int64_t firstSample, const std::vector<std::int16_t>& samples);
    // Ends both streams and waits until the file is written.
    bool finish();
    // Stops without finishing the file.
    void abort();
    const std::string& error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace orvane::media
