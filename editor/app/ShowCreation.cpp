#include "editor/app/ShowCreation.h"

#include "editor/app/FolderScanner.h"
#include "editor/model/CShowProject.h"
#include "platform/text/Paths.h"

namespace quillet {

platform::Result createShowFromFolder(const std::string& showPath, const std::string& fileVersion) {
    CShowProject project;
    project.resetToNewShowValues();
    project.bindAsNew(fileVersion);
    project.bindToFile(showPath);

    std::vector<CShowItem> entries;
    for (const std::string& image : scanImageFiles(platform::folderPart(showPath), false))
        entries.emplace_back(image, "", "", 'A', 0, 0);
    const platform::Result added = project.appendEntries(std::move(entries));
    if (platform::Result saved = project.save(fileVersion); !saved) return saved;
    return added;
}

} // namespace quillet
