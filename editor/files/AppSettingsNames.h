// Where Quillet keeps its program-wide settings: the settings store key and its sections.
#pragma once

#include <string_view>

namespace quillet {

inline constexpr std::string_view kAppSettingsKey = "Quillet V3";
inline constexpr std::string_view kSettingsSection = "SETTINGS";
inline constexpr std::string_view kWebShowSection = "WEBSHOW";
inline constexpr std::string_view kTipSection = "Tip";
inline constexpr std::string_view kScramblerSection = "SCRAMBLER";

} // namespace quillet
