// Editing the show list by hand: adding images, AVI clips and sub-shows, removing entries,
// sorting, and taking back an entry from the image properties dialog. Every change goes through
// the show's own methods (through the show thumbnail list that follows it), so the modified flag
// and the change notices follow. Questions and messages go through the Prompter.
#pragma once

#include "editor/model/CShowItem.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform {
class Prompter;
}

namespace quillet {

class CQuilletDoc;

// Adds one file at the end of the show. A file outside the show's folder is first copied into
// it after question 257 (No adds nothing), with the overwrite question when the copy's name is
// taken (No keeps that file, which is then added). A clip is always appended; an image only
// when it exists and is an accepted image file. True when an entry was added.
bool addFileToShow(CQuilletDoc& doc, const std::string& path, bool isClip,
                   platform::Prompter& prompter);

// "Add image(s)": each file in the given order; returns how many were added.
std::size_t addImagesToShow(CQuilletDoc& doc, const std::vector<std::string>& paths,
                            platform::Prompter& prompter);

// "Add AVI video(s)": a file whose AVI header cannot be read is skipped silently; a clip whose
// codec the player cannot play is refused with message 256; the others are added.
std::size_t addClipsToShow(CQuilletDoc& doc, const std::vector<std::string>& paths,
                           platform::Prompter& prompter);

enum class SubShowOutcome {
    Added,
    OutsideFolder, // message 249 was shown
    OwnFile,       // the show's own file: nothing, no message
    Unreadable,    // not a show file of this format: nothing, no message
    Refused,       // the show's limit
};
// "Add a sub show": only a show file in the show's folder or below it, never the show's own
// file (however it is spelled: the same file on disk counts).
SubShowOutcome addSubShow(CQuilletDoc& doc, const std::string& path, platform::Prompter& prompter);

// Removes the entries at the indexes (any order, duplicates allowed); the files stay on disk.
// Returns how many were removed.
std::size_t removeShowEntries(CQuilletDoc& doc, std::vector<std::size_t> indexes);
// Removes the selected items of the show thumbnail list.
std::size_t removeSelectedShowEntries(CQuilletDoc& doc);

enum class ShowSortOrder { FileName, CreationDate };
// Sorts a show of at least two entries by the file name without folder and extension, or by the
// creation time written as a decimal number, both compared as text without regard to case; equal
// keys keep their order. True when sorted (the show is then marked modified).
bool sortShow(CQuilletDoc& doc, ShowSortOrder order);
// The sort key of one entry (exposed for tests).
std::string showSortKey(const CShowItem& entry, ShowSortOrder order);

// The entry as the image properties dialog gives it back on OK: the show is changed (and marked
// modified) only when it differs. True when it differed.
bool takeEditedEntry(CQuilletDoc& doc, std::size_t index, const CShowItem& edited);

} // namespace quillet
