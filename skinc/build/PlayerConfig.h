// PlayerConfig.ini: the player configuration that a build writes into the project folder and
// into the resource library.
#pragma once

#include "skinc/project/CSkinProject.h"

#include "platform/ui/Result.h"

#include <ctime>
#include <filesystem>
#include <string>

namespace tessel {

inline constexpr std::string_view kPlayerConfigFileName = "PlayerConfig.ini";

// The file's bytes for the project, stamped with the given local time.
std::string playerConfigBytes(const CSkinProject& project, const std::tm& localTime);

// Deletes and rewrites PlayerConfig.ini in the project folder.
platform::Result writePlayerConfig(const CSkinProject& project, const std::tm& localTime);

// The resource form of the configuration: blanks up to the next multiple of 16 bytes, and 16
// blanks when the length is one already.
std::string padToResourceSize(std::string bytes);

std::tm currentLocalTime();

} // namespace tessel
