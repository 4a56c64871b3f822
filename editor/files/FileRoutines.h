// Copying files and creating folders, shared by the show, browser and publishing commands.
#pragma once

#include "platform/ui/Result.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Prompter;
}

namespace quillet {

// The question before an existing file is replaced, in the build language ('E' or 'G').
std::string overwriteQuestion(std::string_view target, char language);

// Copies source to target. With a prompter, an existing target is replaced only after Yes to
// the overwrite question (No: cancelled). Success means every byte arrived (an empty file
// copies fine); a failure names both files. The bytes go to a temporary file beside the target
// that is renamed over it at the end, so a copy that fails part-way leaves the old target (or
// none) behind, never a truncated one.
platform::Result blockCopy(std::string_view source, std::string_view target,
                           platform::Prompter* askBeforeOverwriting);

// The file of that name in the source folder to the same name in the target folder, without
// asking; a failure also when the source file does not exist.
platform::Result copyIntoFolder(std::string_view name, std::string_view sourceFolder,
                                std::string_view targetFolder);

// Creates the folder "name" inside parent and returns its path. A name that cannot be created
// (empty, with a separator, "." or "..", or refused by the file system) is reported with
// message 235 when a prompter is given.
std::optional<std::string> createFolderIn(std::string_view parent, std::string_view name,
                                          platform::Prompter* reportFailure);

} // namespace quillet
