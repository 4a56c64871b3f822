// Writes a picture as a PNG file (for looking at thumbnails and test output).
#pragma once

#include "platform/imaging/RgbaImage.h"

#include <filesystem>
#include <string>

namespace platform {

bool writePng(const RgbaImage& image, const std::filesystem::path& path,
              std::string* error = nullptr);

} // namespace platform
