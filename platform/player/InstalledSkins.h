// Skins built with Tessel and installed for the player: each lives in a folder of its own under
// $XDG_DATA_HOME/orvane/skins/<name>/ with the skin's two files. Tessel installs them there; a
// show names one by its name (never by a path: the show file is outside input), and the player
// looks the name up only in that folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The two files of a built skin, in a Tessel project folder and in an installed skin's folder.
inline constexpr std::string_view kSkinConfigFileName = "PlayerConfig.ini";
inline constexpr std::string_view kSkinLibraryFileName = "OrvaneRes.dll";

// The longest skin name, in bytes.
inline constexpr std::size_t kMaxSkinNameBytes = 64;

// $XDG_DATA_HOME/orvane/skins (or ~/.local/share/orvane/skins).
std::filesystem::path installedSkinsFolder();

// A name that can only mean a folder directly in the skins folder: 1 to kMaxSkinNameBytes bytes
// of valid UTF-8, no path separator ('/' or '\'), no control character, not beginning with a dot
// (so neither "." nor ".." nor a hidden name) and neither beginning nor ending with a blank.
bool isPlainSkinName(std::string_view name);

// The folder of the installed skin of that name; none when the name is not plain. The folder
// may not exist.
std::optional<std::filesystem::path> installedSkinFolder(std::string_view name);

// The names of the installed skins (plain names whose folder holds both files), sorted.
std::vector<std::string> installedSkinNames();

} // namespace platform
