// The desktop's trash (the freedesktop.org Trash specification), where a deleted file can be
// restored from by every file manager. A file on the home's file system goes into the home
// trash ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash); a file on another mount into that
// mount's trash ($topdir/.Trash/$uid when an administrator prepared $topdir/.Trash with the
// sticky bit, else $topdir/.Trash-$uid). Each trashed file gets an info file
// info/NAME.trashinfo with its original path and the time of deletion.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

struct TrashResult {
    bool ok = false;
    std::filesystem::path trashedFile; // files/NAME
    std::filesystem::path infoFile;    // info/NAME.trashinfo
    std::string error;                 // the reason when not ok
};

// Moves the file into the trash of its file system; the file stays where it was on failure.
TrashResult moveToTrash(const std::filesystem::path& file);

// The home trash folder ($XDG_DATA_HOME/Trash or ~/.local/share/Trash).
std::filesystem::path homeTrashFolder();

// The path as the info file stores it: every byte that is not unreserved in a URL, nor "/", is
// escaped as %XX (upper-case hex).
std::string trashEscapePath(std::string_view path);
// "YYYY-MM-DDThh:mm:ss" in local time.
std::string trashDeletionDate(std::time_t when);
// The info file's text.
std::string trashInfoText(std::string_view storedPath, std::string_view deletionDate);
// The name a trashed file takes when `name` is taken n times already (n = 0: the name itself;
// then "stem.2.ext", "stem.3.ext", ...).
std::string trashNameCandidate(std::string_view name, int n);

} // namespace platform
