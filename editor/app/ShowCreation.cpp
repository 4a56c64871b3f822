#include "editor/app/ShowCreation.h"

#include "editor/files/FolderScanner.h"
#include "editor/model/CShowProject.h"
#include "editor/model/ShowConstants.h"
#include "platform/text/Paths.h"

namespace quillet {

bool createShowFromFolder(const std::string& showPath, const std::string& fileVersion,
                          std::string* error, const platform::WorkControl& work) {
    CShowProject project;
    project.resetToNewShowValues();
    project.bindAsNew(fileVersion);
    project.bindToFile(showPath);

    const std::vector<std::string> images =
        scanImageFiles(platform::folderPart(showPath), false, work);
    if (work.stopRequested()) {
        if (error) error->clear();
        return false;
    }
    for (const std::string& image : images) {
        if (project.showList().count() == static_cast<std::size_t>(kMaxShowEntries)) break;
        project.showList().add(image, "", "", 'A', 0, 0);
    }
    if (project.save(fileVersion)) return true;
    if (error) *error = project.lastError();
    return false;
}

} // namespace quillet
