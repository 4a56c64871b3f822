#include "editor/files/FolderScanner.h"

#include "editor/files/ImageTypes.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace quillet {
namespace {

namespace fs = std::filesystem;

FolderEntryKind kindOf(const fs::directory_entry& entry) {
    std::error_code ec;
    const fs::file_status status = entry.status(ec); // follows links
    if (ec) return FolderEntryKind::Other;
    if (fs::is_directory(status)) return FolderEntryKind::Directory;
    if (fs::is_regular_file(status)) return FolderEntryKind::File;
    return FolderEntryKind::Other;
}

void scanInto(std::string_view folder, bool recursive,
              const std::function<bool(std::string_view)>& accept, std::set<fs::path>& visited,
              std::vector<std::string>& out, const platform::WorkControl& work) {
    if (recursive) {
        std::error_code ec;
        const fs::path real = fs::canonical(platform::toFsPath(folder), ec);
        if (ec || !visited.insert(real).second) return;
    }
    if (!work.next(out.size(), 0, folder)) return;
    for (const FolderEntry& entry : listFolder(folder)) {
        if (entry.kind == FolderEntryKind::File) {
            if (accept(entry.path)) out.push_back(entry.path);
        } else if (entry.kind == FolderEntryKind::Directory && recursive &&
                   entry.name.front() != '.') {
            scanInto(entry.path, recursive, accept, visited, out, work);
            if (work.stopRequested()) return;
        }
    }
}

} // namespace

bool precedesByName(std::string_view a, std::string_view b) {
    const std::string upperA = platform::toUpperForCompare(a);
    const std::string upperB = platform::toUpperForCompare(b);
    if (upperA != upperB) return upperA < upperB;
    return a < b;
}

std::vector<FolderEntry> listFolder(std::string_view folder) {
    std::vector<FolderEntry> entries;
    if (folder.empty()) return entries;
    std::error_code ec;
    for (fs::directory_iterator it(platform::toFsPath(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = platform::fromFsPath(it->path().filename());
        if (name.empty()) continue;
        FolderEntry entry;
        entry.path = platform::joinPath(folder, name);
        entry.name = std::move(name);
        entry.kind = kindOf(*it);
        entries.push_back(std::move(entry));
    }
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
    if (!work.stopRequested()) work.report(out.size(), out.size());
    return out;
}

std::vector<std::string> scanImageFiles(std::string_view folder, bool recursive,
                                        const platform::WorkControl& work) {
    return scanFolder(
        folder, recursive, [](std::string_view path) { return isAcceptedImageFile(path); }, work);
}

} // namespace quillet
