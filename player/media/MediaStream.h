// One sound or clip played through GStreamer: a playbin on a file, gapless looping by queueing
// the same file again shortly before the end, video handed out as frames for whoever draws
// them. Plain C++ with no event loop of its own: the owner calls poll() regularly (the
// player's window every few milliseconds) to learn of the end, of errors and of new frames.
//
// Sound goes to GStreamer's automatic audio output, which falls back to a silent sink that
// keeps time on a machine without a sound device; ORVANE_AUDIO_SINK names another sink (a
// GStreamer pipeline description such as "fakesink sync=true").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvane::media {

struct StreamOptions {
    bool loop = false;     // start again at the end without a gap
    bool video = false;    // hand out video frames (a clip); else video is not decoded
    std::string audioSink; // a pipeline description; empty = ORVANE_AUDIO_SINK, else automatic
};

struct VideoFrame {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0xffRRGGBB, row after row
};

enum class StreamState { Playing, Paused, Ended, Failed, Stopped };

// Whether GStreamer could be started; the reason when not.
bool mediaAvailable(std::string* reason = nullptr);

class MediaStream {
public:
    MediaStream();
    ~MediaStream();
    MediaStream(const MediaStream&) = delete;
    MediaStream& operator=(const MediaStream&) = delete;

    // Starts playing the file. false with error() when it cannot even be started (a missing
    // file, no GStreamer); a file that turns out to be unplayable fails later, seen in poll().
    bool play(const std::string& path, const StreamOptions& options);
    void pause();
    void resume();
    void stop();
    void setVolume(double volume); // 0 .. 1
    void setMuted(bool muted);

    // Reads what happened since the last call; returns the state after it.
    StreamState poll();
    StreamState state() const;
    const std::string& error() const;
    // The newest video frame since the last call; false when there is none.
    bool takeFrame(VideoFrame& frame);
    // How many times a looping stream started again.
    int loops() const;
    // The position in milliseconds; -1 when unknown.
    long long positionMs() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace orvane::media
