// Values of the show file that the editor and the player must share, and the limits of a show.
#pragma once

#include "platform/player/SharedWithPlayer.h"

#include <cstdint>
#include <string_view>

namespace quillet {

// Shared with Tessel and the player.
using platform::kCheckRegisterSeed;
using platform::kPasswordAddend;
using platform::kSystemWebAddress;

inline constexpr int kMaxShowEntries = 10000;
inline constexpr std::size_t kMaxIniValueLength = 3999;
inline constexpr std::string_view kUntitledShowName = "Untitled.ini";
inline constexpr std::string_view kShowFileFirstLine =
    "; IMPORTANT: Do not manually edit this file !";

// Versions as FILEVERSION numbers: below the first is no show file of this family; up to the
// second is the previous major version, which is imported after a question.
inline constexpr int kFirstShowFileVersion = 20000;
inline constexpr int kCurrentMajorVersion = 30000;

} // namespace quillet
