// The folder scanner that the grid, show creation, the scrambler and the earlier show formats
// share. Linux lists a folder in hash order, which users would see as random, so every listing
// here is in name order without regard to case (ties by the exact name), as the file managers
// show it and as the shows made on Windows were built.
#pragma once

#include "platform/ui/Progress.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

enum class FolderEntryKind { File, Directory, Other };

struct FolderEntry {
    std::string name;                              // the name inside the folder
    std::string path;                              // the folder joined with the name
    FolderEntryKind kind = FolderEntryKind::Other; // symbolic links count as what they point to
};

// The order of every listing: upper-cased names first, then the exact names.
bool precedesByName(std::string_view a, std::string_view b);

// Every entry of the folder in name order. Empty when the folder does not exist or cannot be
// read.
std::vector<FolderEntry> listFolder(std::string_view folder);

// Full paths of the files of the folder that the test accepts, in name order. With recursion,
// each subfolder whose name does not begin with "." is descended at its place in that order;
// a folder reached twice through links is scanned once. Progress names each folder before it
// is listed (done = files accepted so far, total unknown); a stop ends the scan before the next
// folder, and the caller sees it on its token (the files found so far are returned).
std::vector<std::string> scanFolder(std::string_view folder, bool recursive,
                                    const std::function<bool(std::string_view path)>& accept,
                                    const platform::WorkControl& work = {});

// The accepted image files of the folder (and of its subfolders on request).
std::vector<std::string> scanImageFiles(std::string_view folder, bool recursive,
                                        const platform::WorkControl& work = {});

} // namespace quillet
