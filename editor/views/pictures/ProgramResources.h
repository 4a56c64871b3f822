// The program's own pictures, built into the executable and addressed by number and type, as
// "RESSOURCE:00165:BITMAP" names them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quillet {

namespace embedded {
struct EmbeddedResource {
    int id;
    const char* type; // upper case
    const unsigned char* data;
    std::size_t size;
};
extern const EmbeddedResource kResources[];
extern const std::size_t kResourceCount;
} // namespace embedded

// The bytes of resource id of the type (compared without regard to case); nullopt when the
// program has no such resource.
std::optional<std::span<const std::uint8_t>> findProgramResource(int id, std::string_view type);

// The resource numbers of the grid's cell pictures.
inline constexpr int kSubShowBitmap = 165;
inline constexpr int kVideoClipBitmap = 166;

} // namespace quillet
