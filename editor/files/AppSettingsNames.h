// Where Quillet keeps its program-wide settings: the settings store key and its sections.
#pragma once

#include <string_view>

namespace quillet {

inline constexpr std::string_view kAppSettingsKey = "Quillet V3";
inline constexpr std::string_view kSettingsSection = "SETTINGS";
inline constexpr std::string_view kWebShowSection = "WEBSHOW";
inline constexpr std::string_view kTipSection = "Tip";
inline constexpr std::string_view kScramblerSection = "SCRAMBLER";

// SETTINGS values of the thumbnail production: the threads that decode (0, the default, for
// every core) and whether the desktops' shared thumbnail cache is used (1, the default) or not.
inline constexpr std::string_view kThumbJobsValue = "THUMB_JOBS";
inline constexpr std::string_view kThumbCacheValue = "THUMB_CACHE";

} // namespace quillet
