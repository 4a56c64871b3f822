/*
 * Lists folders with readdir and collects accepted files, optionally through subfolders.
 * listFolder returns one folder's entries sorted by name regardless of case, with byte order
 * breaking ties. scanFolder walks these depth first: it appends each file the accept predicate
 * takes and descends into subfolders. Through the WorkControl it reports progress and honours the
 * stop. scanImageFiles is scanFolder with the accepted-image test as its predicate.
 */
#include "editor/files/FolderScanner.h"

#include "editor/files/ImageTypes.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <system_error>

namespace quillet {
namespace {

namespace fs = std::filesystem;

// The kind from the listing's own type (d_type) where it gives one; a link, or a file system
// that gives no type, is looked up, and a link counts as its target.
FolderEntryKind kindOf(int folderFd, const dirent& entry) {
    switch (entry.d_type) {
    case DT_REG:
        return FolderEntryKind::File;
    case DT_DIR:
        return FolderEntryKind::Directory;
    case DT_LNK:
    case DT_UNKNOWN:
        break;
    default:
        return FolderEntryKind::Other;
    }
    struct stat facts {};
    // Flags 0 follows links, so a link to a folder counts as a folder. A broken link fails here
    // and counts as Other.
    if (fstatat(folderFd, entry.d_name, &facts, 0) != 0) return FolderEntryKind::Other;
    if (S_ISREG(facts.st_mode)) return FolderEntryKind::File;
    if (S_ISDIR(facts.st_mode)) return FolderEntryKind::Directory;
    return FolderEntryKind::Other;
}

void scanInto(std::string_view folder, bool recursive,
              const std::function<bool(std::string_view)>& accept, std::set<fs::path>& visited,
              std::vector<std::string>& out, const platform::WorkControl& work) {
    // Only a recursive scan resolves the real path. A folder reached again through a link is
    // skipped, and so is one whose path cannot be resolved.
    if (recursive) {
        std::error_code ec;
        const fs::path real = fs::canonical(platform::toFsPath(folder), ec);
        if (ec || !visited.insert(real).second) return;
    }
    // The total is given as 0 because it is unknown during a scan. A false answer ends this
    // folder.
    if (!work.next(out.size(), 0, folder)) return;
    for (const FolderEntry& entry : listFolder(folder)) {
        if (entry.kind == FolderEntryKind::File) {
            if (accept(entry.path)) out.push_back(entry.path);
        } else if (entry.kind == FolderEntryKind::Directory && recursive &&
                   entry.name.front() != '.') {
            scanInto(entry.path, recursive, accept, visited, out, work);
            // Checking after each subfolder stops the rest of this folder from being read once the
            // stop is requested.
            if (work.stopRequested()) return;
        }
    }
}

} // namespace

bool precedesByName(std::string_view a, std::string_view b) {
    const std::string upperA = platform::toUpperForCompare(a);
    const std::string upperB = platform::toUpperForCompare(b);
    // Case is ignored first and byte order breaks ties, so "B" precedes "b" and names that differ
    // only in case still have a fixed order.
    if (upperA != upperB) return upperA < upperB;
    return a < b;
}

std::vector<FolderEntry> listFolder(std::string_view folder) {
    std::vector<FolderEntry> entries;
    if (folder.empty()) return entries;
    // readdir itself, not a directory iterator: a folder of tens of thousands of files is
    // listed without building a path object and looking at each file.
    DIR* dir = opendir(std::string(folder).c_str());
    // A folder that cannot be opened lists as empty, just like an empty path.
    if (!dir) return entries;
    const int folderFd = dirfd(dir);
    while (const dirent* found = readdir(dir)) {
        const std::string_view name(found->d_name);
        if (name.empty() || name == "." || name == "..") continue;
        FolderEntry entry;
        entry.path = platform::joinPath(folder, name);
        entry.name = std::string(name);
        entry.kind = kindOf(folderFd, *found);
        entries.push_back(std::move(entry));
    }
    closedir(dir);
    // Upper-case each name once, not once per comparison.
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        keys.emplace_back(platform::toUpperForCompare(entries[i].name), i);
    std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return entries[a.second].name < entries[b.second].name;
    });
    std::vector<FolderEntry> sorted;
    sorted.reserve(entries.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(entries[key.second]));
    return sorted;
}

std::vector<std::string> scanFolder(std::string_view folder, bool recursive,
                                    const std::function<bool(std::string_view)>& accept,
                                    const platform::WorkControl& work) {
    std::vector<std::string> out;
    std::set<fs::path> visited;
    scanInto(folder, recursive, accept, visited, out, work);
    // A scan that ends normally reports its final count as both done and total.
    if (!work.stopRequested()) work.report(out.size(), out.size());
    return out;
}

std::vector<std::string> scanImageFiles(std::string_view folder, bool recursive,
                                        const platform::WorkControl& work) {
    return scanFolder(
        folder, recursive, [](std::string_view path) { return isAcceptedImageFile(path); }, work);
}

} // namespace quillet
