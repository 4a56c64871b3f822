/*
 * Writes the trace as one JSON object per line. Each listener method builds its own fields as JSON
 * text and passes them to write. write prefixes the event name and two timestamps, and flushes
 * every line, so the file is complete up to the last event. jsonString turns arbitrary bytes into
 * a valid JSON string.
 */
#include "player/TraceLog.h"

#include <chrono>

namespace orvane {
namespace {

// Length of the UTF-8 sequence starting at i, or 0 when it is not a valid one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // Only the lead byte's bit pattern and the continuation bytes are checked. For example, 0xC3
    // 0xA9 gives 2, while a stray continuation byte or a lead byte of 0xF8 and above gives 0.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the text counts as invalid.
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

const char* kindName(EntryKind kind) {
    switch (kind) {
    case EntryKind::Image:
        return "image";
    case EntryKind::Clip:
        return "clip";
    case EntryKind::Missing:
        return "missing";
    }
    return "image";
}

} // namespace

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        char escaped[8];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
            ++i;
        } else if (const std::size_t n = utf8Length(text, i); n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
            ++i;
        }
    }
    out += '"';
    return out;
}

TraceLog::TraceLog(const std::string& path) : path_(path) {
    // Mode "w" empties an existing file. If fopen fails, file_ stays null, ok() reports false, and
    // write does nothing.
    if (!path_.empty()) file_ = std::fopen(path_.c_str(), "w");
}

TraceLog::~TraceLog() {
    if (file_) std::fclose(file_);
}

void TraceLog::write(std::string_view event, std::string_view fields) {
    // Nothing is written without a file or after the exit event.
    if (!file_ || ended_) return;
    // Milliseconds for the reader, microseconds for timing frames of 16 ms.
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    // Both stamps come from one clock reading: 5123456 us gives "ms":5123 and "us":5123456.
    std::string line = "{\"event\":" + jsonString(event) + ",\"ms\":" + std::to_string(us / 1000) +
                       ",\"us\":" + std::to_string(us);
    if (!fields.empty()) {
        line += ',';
        // fields is appended unchecked; callers must pass valid JSON members.
        line.append(fields);
    }
    line += "}\n";
    std::fputs(line.c_str(), file_);
    // Flushing each line keeps everything written so far if the player stops abruptly.
    std::fflush(file_);
}

void TraceLog::showStarted(const Playlist& playlist) {
    // timer is the top show's setting, as carried in the playlist.
    write("start", "\"entries\":" + std::to_string(playlist.entries.size()) +
                       ",\"timer\":" + std::to_string(playlist.settings.timer));
}

void TraceLog::entryStarted(std::size_t index, const PlaylistEntry& entry) {
    write("shown", "\"index\":" + std::to_string(index) + ",\"kind\":" +
                       jsonString(kindName(entry.kind)) + ",\"path\":" + jsonString(entry.path));
}

void TraceLog::entryEnded(std::size_t index, const PlaylistEntry& entry) {
    write("left", "\"index\":" + std::to_string(index) + ",\"path\":" + jsonString(entry.path));
}

void TraceLog::transition(std::size_t from, std::size_t to, int fadeOut, int fadeIn) {
    write("transition", "\"from\":" + std::to_string(from) + ",\"to\":" + std::to_string(to) +
                            ",\"fadeOut\":" + std::to_string(fadeOut) +
                            ",\"fadeIn\":" + std::to_string(fadeIn));
}

void TraceLog::problem(std::string_view what, std::string_view path) {
    write("problem", "\"what\":" + jsonString(what) + ",\"path\":" + jsonString(path));
}

void TraceLog::infoWindow(bool open) {
    write("info", open ? "\"open\":true" : "\"open\":false");
}

void TraceLog::advanceRequested(std::size_t from, std::size_t to, bool preloaded) {
    write("advance", "\"from\":" + std::to_string(from) + ",\"to\":" + std::to_string(to) +
                         ",\"preloaded\":" + (preloaded ? "true" : "false"));
}

void TraceLog::entryPainted(std::size_t index) {
    write("painted", "\"index\":" + std::to_string(index));
}

void TraceLog::changeFramePainted(std::size_t to) {
    write("frame", "\"index\":" + std::to_string(to));
}

void TraceLog::showEnded(int exitCode, std::string_view reason) {
    write("exit", "\"code\":" + std::to_string(exitCode) + ",\"reason\":" + jsonString(reason));
    ended_ = true; // the exit is the last line, whatever is still unwinding
}

void TraceLog::media(std::string_view what, std::string_view channel, std::string_view path,
                     std::string_view detail) {
    write("media", "\"what\":" + jsonString(what) + ",\"channel\":" + jsonString(channel) +
                       ",\"path\":" + jsonString(path) + ",\"detail\":" + jsonString(detail));
}

void TraceLog::pictureDrawn(std::size_t index, int width, int height, int canvasWidth,
                            int canvasHeight, bool ownSize) {
    // ownSize is written as a JSON boolean next to the picture and canvas sizes.
    write("drawn", "\"index\":" + std::to_string(index) + ",\"width\":" + std::to_string(width) +
                       ",\"height\":" + std::to_string(height) +
                       ",\"canvasWidth\":" + std::to_string(canvasWidth) +
                       ",\"canvasHeight\":" + std::to_string(canvasHeight) +
                       ",\"ownSize\":" + (ownSize ? "true" : "false"));
}

void TraceLog::printScreenLock(bool locked) {
    write("printlock", locked ? "\"locked\":true" : "\"locked\":false");
}

} // namespace orvane
