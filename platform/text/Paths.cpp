/*
 * Splits, joins and compares path text that may use either separator, and maps paths stored in
 * show and skin files to files on disk. Writing cuts a path to its part below a folder, in
 * backslash form. Reading joins it back and, when the result is missing, resolves it without
 * regard to case through CaseFoldedFolders. That index lists each folder once, on first need, and
 * keeps its names by their toUpperForCompare key for the rest of a read. resolve climbs to the
 * longest existing prefix and then descends one component at a time.
 */
#include "platform/text/Paths.h"

#include "platform/text/Text.h"

#include <algorithm>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

std::size_t lastSeparator(std::string_view path) {
    const auto pos = path.find_last_of("/\\");
    return pos;
}

// Backslash form needs at least one backslash and no slash at all, so a mixed "a\b/c" joins with
// '/'.
bool usesBackslashes(std::string_view folder) {
    return folder.find('/') == std::string_view::npos &&
           folder.find('\\') != std::string_view::npos;
}

std::string withSeparator(std::string_view text, char separator) {
    std::string out(text);
    for (char& c : out)
        if (isPathSeparator(c)) c = separator;
    return out;
}

bool isWindowsStyle(std::string_view path) {
    return path.size() >= 3 && path[1] == ':' && isPathSeparator(path[2]);
}

} // namespace

bool isPathSeparator(char c) {
    return c == '/' || c == '\\';
}

std::string fileNamePart(std::string_view path) {
    const auto pos = lastSeparator(path);
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string folderPart(std::string_view path) {
    const auto pos = lastSeparator(path);
    return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos));
}

// For "a.tar.gz" this gives "a.tar", and extensionPart gives ".gz".
std::string bareName(std::string_view path) {
    const std::string name = fileNamePart(path);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string extensionPart(std::string_view path) {
    const std::string name = fileNamePart(path);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool isAbsolutePath(std::string_view path) {
    return isWindowsStyle(path) || (!path.empty() && path.front() == '/');
}

// For example, "C:\Shows" and "img/a.jpg" give "C:\Shows\img\a.jpg". A folder that already ends in
// a separator gets no second one.
std::string joinPath(std::string_view folder, std::string_view relative) {
    const char separator = usesBackslashes(folder) ? '\\' : '/';
    std::string out(folder);
    if (out.empty() || !isPathSeparator(out.back())) out += separator;
    out += withSeparator(relative, separator);
    return out;
}

bool isWindowsStylePath(std::string_view path) {
    return isWindowsStyle(path) || usesBackslashes(path);
}

bool liesBelowFolder(std::string_view path, std::string_view folder) {
    // The character just after the folder's length must be a separator, so "/home/uv/a" is not
    // below "/home/u".
    if (path.size() <= folder.size() || !isPathSeparator(path[folder.size()])) return false;
    const std::string_view prefix = path.substr(0, folder.size());
    if (prefix == folder) return true;
    // A prefix that differs in more than case never matches. One that differs only in case matches
    // outright for Windows-style folders. For POSIX folders it matches only when the file system
    // reports both as the same folder, and a failed check counts as no.
    if (!equalsNoCase(prefix, folder)) return false;
    if (isWindowsStylePath(folder)) return true;
    std::error_code ec;
    return std::filesystem::equivalent(toFsPath(prefix), toFsPath(folder), ec);
}

std::string pathComparisonKey(std::string_view path) {
    return isWindowsStylePath(path) ? toUpperForCompare(path) : std::string(path);
}

std::string relativeFormForWriting(std::string_view path, std::string_view folder) {
    if (path.empty() || !liesBelowFolder(path, folder)) return std::string(path);
    // For example, "/home/u/img/a.jpg" below "/home/u" is written as "img\a.jpg".
    return withSeparator(path.substr(folder.size() + 1), '\\');
}

struct CaseFoldedFolders::Listing {
    // The names of the folder by their upper-case form, in the order the folder lists them.
    std::unordered_map<std::string, std::vector<std::string>> byKey;
};

struct CaseFoldedFolders::Listings {
    std::unordered_map<std::string, Listing> byFolder;
};

CaseFoldedFolders::CaseFoldedFolders() : listings_(std::make_unique<Listings>()) {}
CaseFoldedFolders::~CaseFoldedFolders() = default;

// The first call for a folder lists it and keeps the result. A folder that cannot be listed is
// kept as empty, or as far as it was read, so it is not listed again during this index's life.
const CaseFoldedFolders::Listing& CaseFoldedFolders::listing(const std::filesystem::path& folder) {
    auto [it, added] = listings_->byFolder.try_emplace(folder.string());
    if (!added) return it->second;
    std::error_code ec;
    for (std::filesystem::directory_iterator dir(folder, ec), end; !ec && dir != end;
         dir.increment(ec)) {
        std::string name = dir->path().filename().string();
        it->second.byKey[toUpperForCompare(name)].push_back(std::move(name));
    }
    return it->second;
}

std::string CaseFoldedFolders::resolve(std::string_view text) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path = toFsPath(text);
    // Empty text, or a path that exists as written, comes back byte for byte without listing
    // anything.
    if (text.empty() || fs::exists(path, ec)) return std::string(text);

    // Find the longest prefix that exists, then match the rest one component at a time: the
    // exact name first, else the first name the folder lists that equals it without regard to
    // case.
    fs::path existing = path;
    std::vector<fs::path> missing;
    while (!existing.empty() && !fs::exists(existing, ec)) {
        // Reaching the root, which is its own parent, without any existing prefix gives up.
        if (existing == existing.parent_path()) return std::string(text);
        missing.push_back(existing.filename());
        existing = existing.parent_path();
    }
    // A relative path whose first component is already missing continues from the working folder,
    // written ".".
    if (existing.empty()) existing = ".";
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (it->empty()) continue;
        const std::string wanted = it->string();
        if (fs::exists(existing / wanted, ec)) {
            existing /= wanted;
            continue;
        }
        const Listing& names = listing(existing);
        const auto found = names.byKey.find(toUpperForCompare(wanted));
        // A component with no case-insensitive match ends the search, and the input comes back
        // unchanged.
        if (found == names.byKey.end()) return std::string(text);
        const auto same =
            std::find_if(found->second.begin(), found->second.end(),
                         [&](const std::string& n) { return n.size() == wanted.size(); });
        if (same == found->second.end()) return std::string(text);
        existing /= *same;
    }
    // For example, "IMG/A.JPG" with "img/a.jpg" on disk climbs to ".", builds "./img/a.jpg" and
    // returns "img/a.jpg": the "./" that "." added is taken off again.
    return path.is_absolute() || existing.string().rfind("./", 0) != 0
               ? existing.string()
               : existing.string().substr(2);
}

std::string resolveCaseInsensitively(std::string_view text) {
    CaseFoldedFolders folders;
    return folders.resolve(text);
}

std::string plainJoinForReading(std::string_view value, std::string_view folder, bool caseFallback,
                                CaseFoldedFolders* folders) {
    if (value.empty()) return {};
    if (isAbsolutePath(value)) return std::string(value);
    std::string joined = joinPath(folder, value);
    // withSeparator gives the joined text the folder's separator, so only a join onto a
    // backslash-only folder skips case resolution.
    if (caseFallback && !usesBackslashes(joined))
        joined = folders ? folders->resolve(joined) : resolveCaseInsensitively(joined);
    return joined;
}

std::string fullPathForReading(std::string_view value, std::string_view folder, bool caseFallback,
                               CaseFoldedFolders* folders) {
    if (value.empty()) return {};
    if (isAbsolutePath(value)) return std::string(value);
    // For example, ".\img\a.jpg" becomes "img\a.jpg" and "\img" becomes "img". A leading '/' never
    // gets here, because it already made the value absolute.
    if (value.size() >= 2 && value[0] == '.' && isPathSeparator(value[1])) value.remove_prefix(2);
    if (!value.empty() && isPathSeparator(value.front())) value.remove_prefix(1);
    return plainJoinForReading(value, folder, caseFallback, folders);
}

std::string storedPathForReading(std::string_view text, std::string_view storedBytes,
                                 std::string_view folder, PathReading reading,
                                 CaseFoldedFolders* folders) {
    const auto read = [&](std::string_view value, bool caseFallback) {
        return reading == PathReading::Full
                   ? fullPathForReading(value, folder, caseFallback, folders)
                   : plainJoinForReading(value, folder, caseFallback, folders);
    };
    // The stored bytes are tried first, exactly and without case fallback, and are kept only when
    // that file exists. Otherwise the decoded text is read with the case fallback.
    if (storedBytes != text && !storedBytes.empty()) {
        std::error_code ec;
        std::string exact = read(storedBytes, false);
        if (std::filesystem::exists(toFsPath(exact), ec)) return exact;
    }
    return read(text, true);
}

bool isExistingFile(std::string_view path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(toFsPath(path), ec);
}

bool isExistingFolder(std::string_view path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(toFsPath(path), ec);
}

std::string absoluteNormalPath(std::string_view path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(toFsPath(path), ec);
    // lexically_normal folds "." and ".." by text alone, so "/a/b/../c" becomes "/a/c" whatever b
    // is on disk.
    return ec ? std::string(path) : absolute.lexically_normal().string();
}

} // namespace platform
