// Keeps the screen saver away while a show plays, through the desktop's
// org.freedesktop.ScreenSaver service on the session bus. Without the service nothing happens.
#pragma once

#include <cstdint>

namespace orvane {

class ScreenSaverInhibit {
public:
    ScreenSaverInhibit();
    ~ScreenSaverInhibit();
    ScreenSaverInhibit(const ScreenSaverInhibit&) = delete;
    ScreenSaverInhibit& operator=(const ScreenSaverInhibit&) = delete;
    bool active() const { return active_; }

private:
    std::uint32_t cookie_ = 0;
    bool active_ = false;
};

} // namespace orvane
