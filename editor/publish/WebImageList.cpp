#include "editor/publish/WebImageList.h"

#include "editor/model/CShowProject.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"

namespace quillet {

bool isWebImagePath(std::string_view path) {
    const std::string upper = platform::toUpperForCompare(path);
    constexpr std::size_t kFrom = 2;
    for (std::string_view marker : {".GIF", "JPG", "JPEG"})
        if (upper.find(marker, kFrom) != std::string::npos) return true;
    return false;
}

std::vector<WebImageEntry> buildWebImageList(const CShowProject& project) {
    std::vector<WebImageEntry> list;
    const CShowList& show = project.showList();
    for (std::size_t i = 0; i < show.count(); ++i) {
        const CShowItem& entry = *show.at(i);
        if (!isWebImagePath(entry.image)) continue;
        std::string path = entry.image;
        if (!platform::isAbsolutePath(path) && !project.showFolder().empty())
            path = platform::fullPathForReading(path, project.showFolder());
        list.push_back({path, entry.info});
    }
    return list;
}

std::vector<WebImageEntry> rewriteWebImageList(const std::vector<WebImageEntry>& webImageList,
                                               const std::vector<WebCopy>& copies) {
    std::vector<WebImageEntry> rewritten;
    rewritten.reserve(copies.size());
    for (const WebCopy& copy : copies) {
        // The copy list takes its sources from this list as they stand, so the path itself
        // finds the entry; two images whose paths differ only in case stay two images.
        for (const WebImageEntry& entry : webImageList) {
            if (entry.path != copy.source) continue;
            rewritten.push_back({copy.destination, entry.info});
            break;
        }
    }
    return rewritten;
}

} // namespace quillet
