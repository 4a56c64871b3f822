// The version record of a native (ELF) program: the counterpart of a PE file's version
// resource, read without running the program. The program holds the bytes
//   "\x7F" "QUILLET-VERSION-RECORD" "\x01" "FileVersion" "\0" <text> "\0"
// somewhere in its image (our player keeps them in a section of their own), where <text> is
// the file version as four comma-separated numbers, like the "FileVersion" string of a
// version resource ("3, 20, 0, 0").
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::pe {

inline constexpr std::string_view kVersionRecordMarker = "\x7FQUILLET-VERSION-RECORD\x01";

// The version text of the first well-formed record in the bytes; nullopt when there is none.
std::optional<std::string> findVersionRecord(std::string_view bytes);

// The "FileVersion" text of a program: its PE version resource, or else its native version
// record; nullopt when it has neither.
std::optional<std::string> readProgramFileVersion(const std::filesystem::path& path,
                                                  std::string* error = nullptr);

} // namespace platform::pe
