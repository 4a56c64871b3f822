/*
 * Builds a new show from the images beside its file. The project takes the new-show values and its
 * file binding before the scan, each scanned image becomes an entry, and the file is saved.
 */
#include "editor/app/ShowCreation.h"

#include "editor/files/FolderScanner.h"
#include "editor/model/CShowProject.h"
#include "platform/text/Paths.h"

namespace quillet {

platform::Result createShowFromFolder(const std::string& showPath, const std::string& fileVersion,
                                      const platform::WorkControl& work) {
    CShowProject project;
    project.resetToNewShowValues();
    project.bindAsNew(fileVersion);
    project.bindToFile(showPath);

    const std::vector<std::string> images =
        scanImageFiles(platform::folderPart(showPath), false, work);
    // A stopped scan writes nothing.
    if (work.stopRequested()) return platform::Result::cancelled();
    std::vector<CShowItem> entries;
    for (const std::string& image : images)
        entries.emplace_back(image, "", "", 'A', 0, 0);
    // A failed append still leaves the entries that were taken, and those are saved. A failed save
    // takes precedence over it as the result.
    const platform::Result added = project.appendEntries(std::move(entries));
    if (platform::Result saved = project.save(fileVersion); !saved) return saved;
    return added;
}

} // namespace quillet
