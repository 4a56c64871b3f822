// The web show values kept in the WEBSHOW section of the editor's settings: read with their
// defaults when the export starts, written only when the assistant finishes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class SettingsStore;
}

namespace quillet {

struct WebShowSettings {
    std::string folder;                               // FOLDER: the web project folder
    std::string home;                                 // HOME: the back link
    std::string backgroundImage;                      // BGIMAGE
    bool useBackgroundImage = false;                  // USE_BGIMAGE
    std::uint32_t backgroundColour = 0;               // BGCOLOR, COLORREF layout; black
    std::int32_t frameWidth = 20;                     // FRAMEWIDTH, pixels
    std::uint32_t frameColour = 0xFFFFFF;             // FRAMECOLOR; white
    std::string copyright = "Copyright (c) John Doe"; // COPYRIGHT
    std::string titleImage;                           // TITLEIMAGE
    std::string showTitle = "Show Title";             // SHOWTITLE
};

inline constexpr std::int32_t kMinFrameWidth = 0;
inline constexpr std::int32_t kMaxFrameWidth = 40;
// The show description the export starts with when the show has none.
inline constexpr std::string_view kDefaultShowDescription = "Show Prolog";

// The stored values; each missing value takes its default (HOME: the system's web address).
WebShowSettings readWebShowSettings(const platform::SettingsStore& store);
// Writes all values, in one update.
bool writeWebShowSettings(platform::SettingsStore& store, const WebShowSettings& settings);

// The background image the generator gets: the path when its use is on, else empty.
std::string effectiveBackgroundImage(const WebShowSettings& settings);

} // namespace quillet
