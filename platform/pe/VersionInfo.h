// The version resource (VS_VERSIONINFO) of a Windows executable: the "FileVersion" text of its
// string table and the numeric file version of its fixed part.
#pragma once

#include "platform/pe/PeImage.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::pe {

struct VersionInfo {
    // The "FileVersion" string as it stands (for example "3, 20, 0, 0"), empty when absent.
    std::string fileVersionText;
    // The four numbers of the fixed part (major, minor, build, private), when present.
    std::optional<std::array<std::uint16_t, 4>> fixedFileVersion;
};

// Parses the bytes of one version resource; nullopt when they are no version resource.
std::optional<VersionInfo> parseVersionResource(std::string_view bytes);

// The first version resource of the image (type 16, first name, first language).
std::optional<VersionInfo> readVersionInfo(const PeImage& image);

// The "FileVersion" text of a file; nullopt when the file is no PE file or has none.
std::optional<std::string> readFileVersionText(const std::filesystem::path& path,
                                               std::string* error = nullptr);

} // namespace platform::pe
