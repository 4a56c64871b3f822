// "--trace FILE": one JSON object per line for every event of a show, written as it happens,
// so that tests and users can follow what the player did.
#pragma once

#include "player/PlaybackEvents.h"

#include <cstdio>
#include <string>

namespace orvane {

// A JSON string literal of the text (quotes included). Bytes that are no valid UTF-8 are
// written as \u00XX of their Latin-1 reading, so the line stays valid JSON.
std::string jsonString(std::string_view text);

class TraceLog : public PlaybackListener {
public:
    // An empty path writes nothing. ok() tells whether the file could be opened.
    explicit TraceLog(const std::string& path);
    ~TraceLog() override;
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;
    bool ok() const { return path_.empty() || file_ != nullptr; }

    void showStarted(const Playlist& playlist) override;
    void entryStarted(std::size_t index, const PlaylistEntry& entry) override;
    void entryEnded(std::size_t index, const PlaylistEntry& entry) override;
    void transition(std::size_t from, std::size_t to, int fadeOut, int fadeIn) override;
    void problem(std::string_view what, std::string_view path) override;
    void infoWindow(bool open) override;
    void advanceRequested(std::size_t from, std::size_t to, bool preloaded) override;
    void entryPainted(std::size_t index) override;
    void changeFramePainted(std::size_t to) override;
    void showEnded(int exitCode, std::string_view reason) override;
    void media(std::string_view what, std::string_view channel, std::string_view path,
               std::string_view detail) override;
    void printScreenLock(bool locked) override;
    void pictureDrawn(std::size_t index, int width, int height, int canvasWidth, int canvasHeight,
                      bool ownSize) override;

    // Any other event: "fields" is the rest of the object, already JSON ("\"a\":1"). Nothing
    // is written after the exit event.
    void write(std::string_view event, std::string_view fields);

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    bool ended_ = false;
};

} // namespace orvane
