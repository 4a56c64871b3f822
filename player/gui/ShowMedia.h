// Carries out what the sound plan decides: the background sound, the image sounds and the
// clips of a show, each on its own GStreamer stream. Watches the streams from the window's
// thread and tells the window when a clip has a new frame or ended, and when the timer may go
// on. Volume and mute apply to every stream.
#pragma once

#include "player/PlaybackEvents.h"
#include "player/SoundPlan.h"
#include "player/media/MediaStream.h"

#include <QImage>
#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

namespace orvane {

class ShowMedia : public QObject {
public:
    struct Hooks {
        std::function<void()> timerReleased;           // a class B sound or a clip has ended
        std::function<void(bool failed)> clipFinished; // the clip ended or could not be played
        std::function<void()> frameReady;              // a new clip frame (see frame())
    };

    ShowMedia(const quillet::ShowSettings& settings, PlaybackListener* listener, Hooks hooks);
    ~ShowMedia() override;

    void entryStarted(const PlaylistEntry& entry);
    void entryEnded(const PlaylistEntry& entry);
    void showEnded();

    bool holdsTimer() const { return plan_.holdsTimer(); }
    // The newest frame of the clip that plays; null when none.
    const QImage& frame() const { return frame_; }
    // Why the last clip could not be played.
    const std::string& clipError() const { return clipError_; }

    int volume() const { return volume_; } // 0 .. 100
    void setVolume(int volume);
    bool muted() const { return muted_; }
    void setMuted(bool muted);

private:
    void run(const SoundPlan::Commands& commands);
    media::MediaStream& stream(SoundChannel channel);
    void poll();
    void watch();
    void report(std::string_view what, SoundChannel channel, std::string_view path,
                std::string_view detail = {});

    SoundPlan plan_;
    PlaybackListener* listener_;
    Hooks hooks_;
    media::MediaStream background_, image_, clip_;
    std::string paths_[3];
    QImage frame_;
    std::string clipError_;
    QTimer poll_;
    int volume_ = 100;
    bool muted_ = false;
};

} // namespace orvane
