// A resource update of one PE file on disk, in place of the Windows resource update functions:
// begin (read and check the file, keeping its resources), add or replace resources, commit
// (write the file with its rebuilt resource section, atomically). Until the commit the file on
// disk is untouched; a failed commit leaves it as it was.
#pragma once

#include "platform/pe/PeImage.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::pe {

class ResourceUpdate {
public:
    // nullopt when the file cannot be read or is no PE file with readable resources.
    static std::optional<ResourceUpdate> begin(const std::filesystem::path& path,
                                               std::string* error = nullptr);

    // Adds or replaces the resource named by type and name strings (for example "IMAGE",
    // "BACKGROUND_1_1") in the given language.
    bool add(std::string_view type, std::string_view name, std::uint16_t language,
             std::string bytes);
    bool add(const ResourceKey& key, std::string bytes);

    bool commit(std::string* error = nullptr);
    // Writes the updated file to another path, atomically; the file read at begin stays as it
    // is. A build reads a template once and writes its result elsewhere.
    bool commitAs(const std::filesystem::path& target, std::string* error = nullptr);

    const PeImage& image() const { return image_; }

private:
    ResourceUpdate(std::filesystem::path path, PeImage image)
        : path_(std::move(path)), image_(std::move(image)) {}

    std::filesystem::path path_;
    PeImage image_;
};

} // namespace platform::pe
