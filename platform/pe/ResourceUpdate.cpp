/*
 * Carries a resource update from loading to saving: begin loads and checks the PE image, each add
 * changes only the in-memory resource tree, and a commit writes the whole image to the original
 * path or to another one.
 */
#include "platform/pe/ResourceUpdate.h"

namespace platform::pe {

std::optional<ResourceUpdate> ResourceUpdate::begin(const std::filesystem::path& path,
                                                    std::string* error) {
    auto image = PeImage::load(path, error);
    if (!image) return std::nullopt;
    return ResourceUpdate(path, std::move(*image));
}

bool ResourceUpdate::add(std::string_view type, std::string_view name, std::uint16_t language,
                         std::string bytes) {
    return add(ResourceKey{ResourceName::fromText(type), ResourceName::fromText(name), language},
               std::move(bytes));
}

bool ResourceUpdate::add(const ResourceKey& key, std::string bytes) {
    // When set refuses the key, add returns false and leaves the tree as it was.
    return image_.resources().set(key, std::move(bytes));
}

bool ResourceUpdate::commit(std::string* error) {
    return image_.save(path_, error);
}

bool ResourceUpdate::commitAs(const std::filesystem::path& target, std::string* error) {
    return image_.save(target, error);
}

} // namespace platform::pe
