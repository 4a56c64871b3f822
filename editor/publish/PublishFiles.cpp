/*
 * Copies one file over another for publishing, first checking that the source exists and that both
 * paths do not name the same file.
 */
#include "editor/publish/PublishFiles.h"

#include "editor/files/FileRoutines.h"
#include "platform/text/Paths.h"

#include <filesystem>

namespace quillet {

namespace fs = std::filesystem;

PublishCopy copyReplacing(const std::string& source, const std::string& target) {
    if (!isExistingFile(source)) return PublishCopy::SourceMissing;
    std::error_code ec;
    // A target that does not exist yet makes this check false, so the copy goes ahead.
    if (fs::equivalent(platform::toFsPath(source), platform::toFsPath(target), ec) && !ec)
        return PublishCopy::SameFile;
    return blockCopy(source, target, nullptr) ? PublishCopy::Copied : PublishCopy::Failed;
}

} // namespace quillet
