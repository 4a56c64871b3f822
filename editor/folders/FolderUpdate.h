// Which window a folder-update message concerns: one whose grid shows exactly that folder.
// POSIX paths compare as they stand (two spellings that differ in case are two folders);
// Windows-style ones without regard to case. An empty folder concerns no one.
#pragma once

#include "editor/folders/FolderWindowMessages.h"
#include "platform/text/Paths.h"

#include <string_view>

namespace quillet {

inline bool folderUpdateConcerns(const FolderMessage& message, std::string_view shownFolder) {
    return message.kind == FolderMessageKind::FolderUpdate && !message.folder.empty() &&
           platform::pathComparisonKey(message.folder) == platform::pathComparisonKey(shownFolder);
}

} // namespace quillet
