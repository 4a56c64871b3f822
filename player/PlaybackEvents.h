// What happens while a show plays, for whoever wants to follow it: the trace file, and the
// sound and clip layer, which starts an entry's sound when the entry starts and stops it when
// the entry ends. Called on the window's thread.
#pragma once

#include "player/Playlist.h"

#include <string_view>

namespace orvane {

class PlaybackListener {
public:
    virtual ~PlaybackListener() = default;
    virtual void showStarted(const Playlist&) {}
    // The entry is on screen (after its transition).
    virtual void entryStarted(std::size_t /*index*/, const PlaylistEntry&) {}
    // The entry leaves the screen (before the next transition).
    virtual void entryEnded(std::size_t /*index*/, const PlaylistEntry&) {}
    virtual void transition(std::size_t /*from*/, std::size_t /*to*/, int /*fadeOut*/,
                            int /*fadeIn*/) {}
    virtual void infoWindow(bool /*open*/) {}
    // The user or the timer asked for another entry; `preloaded` tells whether its picture was
    // decoded ahead and waits ready (always so for an entry without a picture).
    virtual void advanceRequested(std::size_t /*from*/, std::size_t /*to*/, bool /*preloaded*/) {}
    // The entry's first full frame is on screen.
    virtual void entryPainted(std::size_t /*index*/) {}
    // A frame of the change to entry `to` is on screen; the change's last frame is the entry's
    // entryPainted.
    virtual void changeFramePainted(std::size_t /*to*/) {}
    // Something the player left out or could not show.
    virtual void problem(std::string_view /*what*/, std::string_view /*path*/) {}
    virtual void showEnded(int /*exitCode*/, std::string_view /*reason*/) {}
    // Sounds and clips: `what` is start, pause, resume, stop (as decided), end, fail (as it
    // happened), volume or mute; `channel` is background, image or clip; `detail` is the
    // sound class of an image sound, the reason of a failure or the volume.
    virtual void media(std::string_view /*what*/, std::string_view /*channel*/,
                       std::string_view /*path*/, std::string_view /*detail*/) {}
    // Print Screen is locked (a protected picture is on screen) or free again.
    virtual void printScreenLock(bool /*locked*/) {}
    // A picture drawn on the canvas, both in physical pixels; ownSize tells how it was fitted.
    virtual void pictureDrawn(std::size_t /*index*/, int /*width*/, int /*height*/,
                              int /*canvasWidth*/, int /*canvasHeight*/, bool /*ownSize*/) {}
};

} // namespace orvane
