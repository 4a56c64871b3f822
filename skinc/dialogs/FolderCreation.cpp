/*
 * Creates one folder inside a parent and returns its path, or fills the error text and returns
 * nullopt.
 */
#include "skinc/dialogs/FolderCreation.h"

#include "skinc/res/Strings.h"

#include "platform/text/Paths.h"

#include <filesystem>
#include <system_error>

namespace tessel {

std::optional<std::string> createFolderIn(std::string_view parent, std::string_view name,
                                          std::string* error) {
    const std::string path = platform::joinPath(parent, name);
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = textWithAll(kFolderCannotBeCreated, {path, why});
        return std::nullopt;
    };
    // Empty names, dot entries and names with a separator would not name a new folder inside the
    // parent, so they are refused first.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos)
        return refuse(std::string(text(kFolderNameInvalid)));
    std::error_code ec;
    std::filesystem::create_directory(platform::toFsPath(path), ec);
    if (ec) return refuse(ec.message());
    // An existing folder passes this check and is returned as is; anything else left at the path,
    // such as a file, is refused.
    if (!platform::isExistingFolder(path)) return refuse(std::string(text(kFileOfThatNameExists)));
    return path;
}

} // namespace tessel
