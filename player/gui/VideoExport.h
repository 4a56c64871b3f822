// A show written as a video file, drawn frame by frame with the player's own pictures (its
// canvas, copyright line, transitions and design) and sounding as the player's sound plan
// plays it. Runs on any thread with a QGuiApplication (fonts); no window is opened.
#pragma once

#include "platform/ui/Progress.h"
#include "platform/ui/Result.h"
#include "player/Playlist.h"
#include "player/VideoTimeline.h"
#include "player/media/VideoEncoding.h"

#include <QImage>
#include <QSize>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

struct VideoExportRequest {
    std::string show;   // the show file
    std::string output; // the video file; written under a temporary name, renamed at the end
    int width = 1280;
    int height = 720;
    int fps = 30;
    media::VideoFormat format = media::VideoFormat::WebM;
    std::string password; // for scrambled pictures the show's own password does not open
};

// The show's sounds decoded once, and their mix along the timeline.
class ShowSound {
public:
    // The length of a sound or clip; sounds are decoded (and kept) to know it exactly.
    std::optional<std::int64_t> length(const std::string& path);
    // `count` sample frames of the mix from sample frame `first` on, for the timeline's sounds.
    std::vector<std::int16_t> mix(const VideoTimeline& timeline, std::int64_t first,
                                  std::int64_t count);

private:
    const std::vector<std::int16_t>* samples(const std::string& path);
    std::map<std::string, std::optional<std::vector<std::int16_t>>> decoded_;
};

// The frames of the video: what the player's window shows at each instant, at `size`.
class VideoFrameRenderer {
public:
    VideoFrameRenderer(const Playlist& playlist, const VideoTimeline& timeline, QSize size,
                       std::string password);
    ~VideoFrameRenderer();
    // The whole frame (the window's picture at that size), in QImage::Format_RGB32.
    const QImage& frameAt(std::int64_t time);
    // The canvas of the timeline's entry at position `position` as the window composes it.
    QImage canvasOf(std::size_t position);
    // The first scrambled picture no password opens; empty when there is none.
    std::string pictureNeedingPassword();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The timeline of a show for the video, with the lengths of its sounds and clips.
VideoTimeline planShowVideo(const Playlist& playlist, ShowSound& sound);

// Writes the video. Progress counts frames (current: the entry's file); a stop request ends
// the run and removes the partial file (the result is then cancelled).
platform::Result exportShowVideo(const VideoExportRequest& request,
                                 const platform::WorkControl& control = {});

} // namespace orvane
