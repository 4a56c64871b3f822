// The resources of a PE file as a tree of type, name and language, and the resource directory
// format (".rsrc") that stores it: read from a file's bytes and written afresh at a given RVA.
#pragma once

#include "platform/pe/ResourceName.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace platform::pe {

struct ResourceKey {
    ResourceName type;
    ResourceName name;
    std::uint16_t language = 0;

    auto operator<=>(const ResourceKey&) const = default;
    bool operator==(const ResourceKey&) const = default;
};

struct ResourceData {
    std::string bytes;
    std::uint32_t codePage = 0;
};

class ResourceTree {
public:
    // Looks up `size` bytes at an RVA of the image; nullopt when they do not lie in the file.
    using RvaReader =
        std::function<std::optional<std::string_view>(std::uint32_t rva, std::uint32_t size)>;

    // Parses the resource directory whose bytes begin at `directory` (the bytes from the
    // directory's RVA to the end of its section). Data entries are found through `dataAt`.
    // A malformed directory gives nullopt and the reason in error.
    static std::optional<ResourceTree> parse(std::string_view directory, const RvaReader& dataAt,
                                             std::string* error = nullptr);

    // Adds or replaces one resource. False (and nothing changed) when the key cannot be stored:
    // a name longer than 65,535 characters, or data of 2 GiB or more.
    bool set(const ResourceKey& key, std::string bytes, std::uint32_t codePage = 0);
    bool remove(const ResourceKey& key);
    const ResourceData* find(const ResourceKey& key) const;
    // The first resource of the type (and name, when given), in directory order.
    const std::pair<const ResourceKey, ResourceData>*
    first(const ResourceName& type, const ResourceName* name = nullptr) const;

    const std::map<ResourceKey, ResourceData>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

    // The directory bytes for a section that starts at sectionRva: directory tables, data
    // entries, name strings, then the data, each datum aligned to 8 bytes.
    std::string serialize(std::uint32_t sectionRva) const;

private:
    std::map<ResourceKey, ResourceData> entries_;
};

} // namespace platform::pe
