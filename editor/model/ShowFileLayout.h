// The keys of section SETTINGS in the order the show file holds them, with their read
// defaults. The reader, the writer and every listing of the settings walk this one table.
#pragma once

#include "editor/model/ShowSettings.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace quillet {

enum class SettingsKeyKind {
    Integer,   // one signed decimal key
    Text,      // one text key
    Color,     // three keys KEY_R, KEY_G, KEY_B of 0..255
    Password,  // OPT2: the image password, encoded
    Stamp,     // OPT3: the save stamp, read as text, written anew
    SoundFile, // BGS_FILE: relative to the folder of the show file when it lies below it
    AlwaysOne, // INFO_FONT_USE: written as 1, read and ignored
    TextIfSet, // one text key, written (and listed) only when it is not empty
};

struct SettingsKey {
    std::string_view key;
    SettingsKeyKind kind;
    std::int32_t ShowSettings::*integer = nullptr;
    std::string ShowSettings::*text = nullptr;
    ColorRef ShowSettings::*color = nullptr;
    std::int32_t readDefault = 0;
    std::string_view textDefault = {};
};

std::span<const SettingsKey> settingsKeys();

inline constexpr std::string_view kSectionOrvane = "Orvane";
inline constexpr std::string_view kSectionSettings = "SETTINGS";
inline constexpr std::string_view kSectionShowList = "SHOWLIST";
inline constexpr std::string_view kSectionFileList = "FILELIST";

} // namespace quillet
