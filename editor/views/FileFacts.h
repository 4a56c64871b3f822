// What the thumbnails need to know of a file without opening it.
#pragma once

#include <cstdint>
#include <ctime>
#include <string_view>

namespace quillet {

struct FileFacts {
    bool exists = false;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0; // modification time in nanoseconds, for change checks
    std::time_t created = 0;     // birth time where the file system keeps one, else modification
};

// A path that is not a file (missing, a folder) does not exist here.
FileFacts readFileFacts(std::string_view path);

} // namespace quillet
