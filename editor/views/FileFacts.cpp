/*
 * Reads size, modification time and creation time for a path with one statx call, without opening
 * the file. A failed call or anything other than a regular file gives a FileFacts with exists
 * false and zero values.
 */
#include "editor/views/FileFacts.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace quillet {

FileFacts readFileFacts(std::string_view path) {
    FileFacts facts;
    const std::string name(path);
    struct statx info {};
    if (::statx(AT_FDCWD, name.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        return facts;
    if (!S_ISREG(info.stx_mode)) return facts;
    facts.exists = true;
    facts.size = info.stx_size;
    facts.modifiedNs =
        static_cast<std::int64_t>(info.stx_mtime.tv_sec) * 1'000'000'000 + info.stx_mtime.tv_nsec;
    // The birth time is used only when statx reports it in stx_mask; otherwise the modification
    // seconds stand in.
    facts.created = (info.stx_mask & STATX_BTIME) ? static_cast<std::time_t>(info.stx_btime.tv_sec)
                                                  : static_cast<std::time_t>(info.stx_mtime.tv_sec);
    return facts;
}

} // namespace quillet
