// The picture formats the decoders know, from a file's first bytes or from its extension.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

enum class ImageFormat { Unknown, Jpeg, Png, Gif, Tiff, Bmp, Dib, Ico, Pcx, Pcd, Psd, Tga, Wmf };

// The format whose signature the bytes begin with; Unknown when none matches.
ImageFormat formatFromSignature(std::span<const std::uint8_t> bytes);
// The format of an extension such as ".jpg" or "TIF" (any case, with or without the dot).
ImageFormat formatFromExtension(std::string_view extension);
std::string_view formatName(ImageFormat format);

} // namespace platform
