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

// Copies the source file over the target the same way: block by block into a temporary file
// beside the target, flushed, then renamed over it, so that a copy that stops part-way never
// leaves a truncated target. The target keeps its permission bits; a new one gets the source's
// (a program stays executable). On failure the target is untouched and error says why.
bool copyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target,
                        std::string* error = nullptr);

} // namespace platform
