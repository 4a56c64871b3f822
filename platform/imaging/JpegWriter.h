// Writes a picture as a baseline JPEG file (the web show's picture copies).
#pragma once

#include "platform/imaging/RgbaImage.h"

#include <filesystem>
#include <string>

namespace platform {

// The picture's colours (alpha is dropped: flatten first where it matters) at quality 1 to
// 100, written atomically. False with the reason in error when it cannot be written.
bool writeJpeg(const RgbaImage& image, const std::filesystem::path& path, int quality = 85,
               std::string* error = nullptr);

} // namespace platform
