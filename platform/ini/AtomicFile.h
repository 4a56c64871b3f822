// Whole-file reads and atomic whole-file writes.
#pragma once

#include <filesystem>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The file's bytes; nullopt when it does not exist or cannot be read (error says which).
std::optional<std::string> readWholeFile(const std::filesystem::path& path,
                                         std::string* error = nullptr);

// The bytes of a regular file (a link counts as what it points to). nullopt, with error saying
// why, when it cannot be read, is no regular file (a pipe, a device or a folder: opening or
// reading one could block or never end), or holds more than maxBytes.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                           std::string* error = nullptr);

// At most the first maxBytes bytes of a regular file, for formats that never look further.
std::optional<std::string> readRegularFilePrefix(const std::filesystem::path& path, std::size_t maxBytes,
                                                 std::string* error = nullptr);

// Writes the bytes to a temporary file in the same folder, flushes it to disk and renames it
// over the target, so that a reader sees either the old or the new file, never a half-written
// one. A target that is a symbolic link is written through the link. An existing file keeps
// its permission bits. On failure the target is untouched and error says why.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

} // namespace platform
