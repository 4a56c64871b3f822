// Where the Orvane player lies beside a program: both programs look for it the same way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The name of our own native player.
inline constexpr std::string_view kNativePlayerName = "orvane";
// The name under which shows, CDs and skin folders carry the player.
inline constexpr std::string_view kWindowsPlayerName = "Orvane.exe";

// The player file in the folder: our native "orvane" first, then "Orvane.exe" in any case of
// its letters ("Orvane.exe" itself when there are several). nullopt when there is none.
std::optional<std::string> playerInFolder(std::string_view folder);

} // namespace platform
