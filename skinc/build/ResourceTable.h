// The fixed names under which the player finds a skin's resources in its resource library.
#pragma once

#include <array>
#include <string_view>

namespace tessel {

struct ResourceRow {
    int id;
    std::string_view type;
    std::array<std::string_view, 3> names; // empty where the row has fewer names
};

inline constexpr std::string_view kTextType = "TEXT";
inline constexpr std::string_view kImageType = "IMAGE";
inline constexpr std::string_view kPlayerConfigName = "PLAYER_CONFIG_1";
inline constexpr std::string_view kBackgroundName = "BACKGROUND_1_1";
inline constexpr std::string_view kSliderBackgroundName = "SLIDER_BG_1";
inline constexpr std::string_view kSliderButtonName = "SLIDER_BUT_1";
inline constexpr std::string_view kLogoName = "LOGO";
// Every resource is written in the neutral language.
inline constexpr int kResourceLanguage = 0;

const std::array<ResourceRow, 15>& resourceTable();

// The row of a button's resource id (1105 ... 1117); nullptr for other ids.
const ResourceRow* buttonResourceRow(int resourceId);

} // namespace tessel
