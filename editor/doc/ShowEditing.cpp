/*
 * Carries out hand edits of a document's show list: adding images, clips and sub-shows, removing
 * entries, sorting, and storing an edited entry. Files are added through addFileToShow, which
 * first brings a file from outside the show's folder into it and then appends it to the show
 * thumbnail list. Removing, sorting and editing call the show's own methods. Questions and
 * warnings go through the given Prompter, and each function returns what it changed as a count, an
 * outcome or a flag.
 */
#include "editor/doc/ShowEditing.h"

#include "editor/app/ProjectFileCheck.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/files/FileRoutines.h"
#include "editor/res/Strings.h"
#include "editor/views/FileFacts.h"
#include "editor/views/clips/CAviHeaderInfo.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"
#include "platform/ui/Prompter.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quillet {
namespace {

// With the error_code overload, a path that does not exist or cannot be examined gives false
// instead of throwing.
bool sameFileOnDisk(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(platform::toFsPath(a), platform::toFsPath(b), ec);
}

} // namespace

bool addFileToShow(CQuilletDoc& doc, const std::string& path, bool isClip,
                   platform::Prompter& prompter) {
    const std::string& folder = doc.show().showFolder();
    std::string file = path;
    if (!isInsideProjectFolder(file, folder)) {
        // Any answer other than Yes leaves the show unchanged.
        if (prompter.askYesNo(textWith(kImageNotInProjectFolder, file)) != platform::Answer::Yes)
            return false;
        const std::string target = platform::joinPath(folder, platform::fileNamePart(file));
        // A declined overwrite keeps the file there, which is then added.
        if (!sameFileOnDisk(file, target)) (void)blockCopy(file, target, &prompter);
        file = target;
    }
    CThumbList& list = doc.showThumbs();
    if (isClip) {
        if (!platform::isExistingFile(file)) return false;
        return list.append(file) != nullptr;
    }
    return list.appendImage(file) != nullptr;
}

std::size_t addImagesToShow(CQuilletDoc& doc, const std::vector<std::string>& paths,
                            platform::Prompter& prompter) {
    std::size_t added = 0;
    for (const std::string& path : paths)
        if (addFileToShow(doc, path, false, prompter)) ++added;
    return added;
}

std::size_t addClipsToShow(CQuilletDoc& doc, const std::vector<std::string>& paths,
                           platform::Prompter& prompter) {
    std::size_t added = 0;
    for (const std::string& path : paths) {
        CAviHeaderInfo header;
        if (!header.read(path)) continue;
        if (!header.allowed) {
            // The warning is shown once for each refused clip, and the loop goes on with the rest.
            prompter.showMessage(text(kClipCodecNotAllowed), platform::MessageKind::Warning);
            continue;
        }
        if (addFileToShow(doc, path, true, prompter)) ++added;
    }
    return added;
}

SubShowOutcome addSubShow(CQuilletDoc& doc, const std::string& path, platform::Prompter& prompter) {
    CShowProject& show = doc.show();
    if (!isInsideProjectFolder(path, show.showFolder())) {
        prompter.showMessage(text(kSubShowOutsideProjectFolder), platform::MessageKind::Warning);
        return SubShowOutcome::OutsideFolder;
    }
    const std::string& own = show.showFilePath();
    // The spelling key catches another spelling of the same path, and the disk check catches
    // another path to the same file. A show with no file path skips both checks.
    if (!own.empty() && (platform::pathComparisonKey(own) == platform::pathComparisonKey(path) ||
                         sameFileOnDisk(own, path)))
        return SubShowOutcome::OwnFile;
    if (recogniseShowFile(path) != ShowFileKind::CurrentFormat) return SubShowOutcome::Unreadable;
    return doc.showThumbs().append(path) ? SubShowOutcome::Added : SubShowOutcome::Refused;
}

std::size_t removeShowEntries(CQuilletDoc& doc, std::vector<std::size_t> indexes) {
    // Removing from the highest index down keeps the lower indexes pointing at the same entries.
    // Duplicates are then adjacent and dropped, so {1, 3, 1} removes 3 and then 1.
    std::sort(indexes.begin(), indexes.end(), std::greater<>());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    std::size_t removed = 0;
    for (const std::size_t index : indexes) {
        // An index past the end is skipped and not counted.
        if (index >= doc.show().entryCount()) continue;
        doc.show().removeEntries(index);
        ++removed;
    }
    return removed;
}

std::size_t removeSelectedShowEntries(CQuilletDoc& doc) {
    std::vector<std::size_t> selected;
    const CThumbList& list = doc.showThumbs();
    for (std::size_t i = 0; i < list.count(); ++i)
        if (list.item(i)->selected) selected.push_back(i);
    return removeShowEntries(doc, std::move(selected));
}

std::string showSortKey(const CShowItem& entry, ShowSortOrder order) {
    if (order == ShowSortOrder::FileName) return platform::bareName(entry.image);
    return std::to_string(static_cast<long>(readFileFacts(entry.image).created));
}

bool sortShow(CQuilletDoc& doc, ShowSortOrder order) {
    CShowProject& show = doc.show();
    const std::size_t count = show.entryCount();
    // An empty or one-entry show is left as it is and not marked modified.
    if (count < 2) return false;
    struct Keyed {
        std::string key;
        CShowItem entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const CShowItem& entry = *show.showList().at(i);
        // Each key is upper-cased once here rather than in every comparison.
        keyed.push_back({platform::toUpperForCompare(showSortKey(entry, order)), entry});
    }
    // Equal keys keep their order, as the position appended to each key kept it before.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    std::vector<CShowItem> sorted;
    sorted.reserve(count);
    for (Keyed& k : keyed)
        sorted.push_back(std::move(k.entry));
    (void)show.replaceEntries(std::move(sorted)); // as many entries as before: nothing refused
    return true;
}

bool takeEditedEntry(CQuilletDoc& doc, std::size_t index, const CShowItem& edited) {
    const CShowItem* before = doc.show().showList().at(index);
    // An index with no entry, or an entry equal to the edit, writes nothing, so the show's
    // modified mark is not touched.
    if (!before || *before == edited) return false;
    doc.show().setEntry(index, edited);
    return true;
}

} // namespace quillet
