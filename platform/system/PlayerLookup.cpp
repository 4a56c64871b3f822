#include "platform/system/PlayerLookup.h"

#include "platform/text/Paths.h"
#include "platform/text/Text.h"

#include <filesystem>
#include <set>

namespace platform {

std::optional<std::string> playerInFolder(std::string_view folder) {
    if (folder.empty()) return std::nullopt;
    const std::string native = joinPath(folder, kNativePlayerName);
    if (isExistingFile(native)) return native;

    // A Windows player copied from a CD or an old installation keeps whatever case it had.
    std::set<std::string> variants; // in name order, so the choice does not follow the disk
    std::error_code ec;
    for (std::filesystem::directory_iterator it(toFsPath(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!equalsNoCase(name, kWindowsPlayerName)) continue;
        const std::string path = joinPath(folder, name);
        if (isExistingFile(path)) variants.insert(name);
    }
    if (variants.empty()) return std::nullopt;
    const std::string chosen = variants.count(std::string(kWindowsPlayerName))
                                   ? std::string(kWindowsPlayerName)
                                   : *variants.begin();
    return joinPath(folder, chosen);
}

} // namespace platform
