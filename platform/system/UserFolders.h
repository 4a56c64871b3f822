// The user's home and the XDG base folders, in one place for every program. An XDG variable
// counts only when it holds an absolute path (the base directory rules say a relative one is
// to be ignored). Without HOME the password database names the home; nothing falls back to a
// folder that other users share.
#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// $HOME; without it (or when empty) the home of the user's password entry; "/" when even that
// is missing, so that a write fails instead of landing somewhere shared.
std::filesystem::path homeFolder();

// $XDG_CONFIG_HOME, or home/.config.
std::filesystem::path configHome();
// $XDG_DATA_HOME, or home/.local/share.
std::filesystem::path dataHome();
// $XDG_CACHE_HOME, or home/.cache.
std::filesystem::path cacheHome();
// $XDG_RUNTIME_DIR; none when it is not set (there is no safe default to make up).
std::optional<std::filesystem::path> runtimeFolder();

} // namespace platform
