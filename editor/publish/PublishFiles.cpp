#include "editor/publish/PublishFiles.h"

#include "editor/app/FileRoutines.h"
#include "platform/text/Paths.h"

#include <filesystem>

namespace quillet {

namespace fs = std::filesystem;

bool isExistingFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(platform::toFsPath(path), ec);
}

bool isExistingFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(platform::toFsPath(path), ec);
}

PublishCopy copyReplacing(const std::string& source, const std::string& target) {
    if (!isExistingFile(source)) return PublishCopy::SourceMissing;
    std::error_code ec;
    if (fs::equivalent(platform::toFsPath(source), platform::toFsPath(target), ec) && !ec)
        return PublishCopy::SameFile;
    return blockCopy(source, target, nullptr) ? PublishCopy::Copied : PublishCopy::Failed;
}

} // namespace quillet
