/*
 * Maps skin names to folders under the user's data home, accepting only names that cannot reach
 * outside the skins folder. Installed skins are listed by checking each such folder for both skin
 * files.
 */
#include "platform/player/InstalledSkins.h"

#include "platform/system/UserFolders.h"
#include "platform/text/Text.h"

#include <algorithm>

namespace platform {

namespace fs = std::filesystem;

fs::path installedSkinsFolder() {
    return dataHome() / "orvane" / "skins";
}

bool isPlainSkinName(std::string_view name) {
    // size() counts bytes, so multibyte UTF-8 characters use up the 64-byte limit faster.
    if (name.empty() || name.size() > kMaxSkinNameBytes || !isValidUtf8(name)) return false;
    if (name.front() == '.' || name.front() == ' ' || name.back() == ' ') return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 upward pass here, since they were already checked as UTF-8 sequences.
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
    });
}

std::optional<fs::path> installedSkinFolder(std::string_view name) {
    if (!isPlainSkinName(name)) return std::nullopt;
    return installedSkinsFolder() / fs::path(std::string(name));
}

std::vector<std::string> installedSkinNames() {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing or unreadable skins folder, or an error while iterating, ends the loop without
    // throwing and keeps the names found so far.
    for (fs::directory_iterator it(installedSkinsFolder(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isPlainSkinName(name)) continue;
        std::error_code fileEc;
        // An error from either check makes it return false, so that folder is left out.
        if (fs::is_regular_file(it->path() / kSkinConfigFileName, fileEc) &&
            fs::is_regular_file(it->path() / kSkinLibraryFileName, fileEc))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace platform
