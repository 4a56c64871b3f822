/*
 * Classifies a path for the start. Folders are checked before pictures, so an existing folder
 * always opens as a folder.
 */
#include "editor/app/StartTarget.h"

#include "editor/files/ImageTypes.h"
#include "platform/text/Paths.h"

namespace quillet {

StartTarget startTargetFor(const std::string& path) {
    if (platform::isExistingFolder(path)) return {StartTarget::Kind::Folder, path, path};
    if (platform::isExistingFile(path) && isAcceptedImageFile(path)) {
        const std::string folder = platform::folderPart(path);
        // An empty folder part becomes "/", so the browser always gets a folder to show.
        return {StartTarget::Kind::Picture, path, folder.empty() ? "/" : folder};
    }
    return {StartTarget::Kind::Show, path, {}};
}

} // namespace quillet
