/*
 * Linear search of the embedded table: the first entry with nonzero size, equal id and
 * case-insensitively equal type wins; zero-size entries never match.
 */
#include "editor/views/pictures/ProgramResources.h"

#include "platform/text/Text.h"

namespace quillet {

std::optional<std::span<const std::uint8_t>> findProgramResource(int id, std::string_view type) {
    for (std::size_t i = 0; i < embedded::kResourceCount; ++i) {
        const embedded::EmbeddedResource& resource = embedded::kResources[i];
        if (resource.size > 0 && resource.id == id && platform::equalsNoCase(resource.type, type))
            return std::span<const std::uint8_t>(resource.data, resource.size);
    }
    return std::nullopt;
}

} // namespace quillet
