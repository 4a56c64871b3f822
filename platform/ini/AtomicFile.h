// Whole-file reads and atomic whole-file writes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The file's bytes; nullopt when it does not exist or cannot be read (error says which).
std::optional<std::string> readWholeFile(const std::filesystem::path& path,
                                         std::string* error = nullptr);

// Writes the bytes to a temporary file in the same folder, flushes it to disk and renames it
// over the target, so that a reader sees either the old or the new file, never a half-written
// one. A target that is a symbolic link is written through the link. An existing file keeps
// its permission bits. On failure the target is untouched and error says why.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

} // namespace platform
