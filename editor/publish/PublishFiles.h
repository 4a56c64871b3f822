// File copies of the publishing commands: replace the target without a question, leave it alone
// when the source is missing, and never copy a file onto itself.
#pragma once

#include "platform/text/Paths.h"

#include <string>

namespace quillet {

enum class PublishCopy { Copied, SameFile, SourceMissing, Failed };

// Copies source over target (created or replaced). A source that is not a readable file, or a
// copy that fails part-way, leaves the target as it was; a target that is the source itself
// (also through a link or another spelling of the path) is left alone.
PublishCopy copyReplacing(const std::string& source, const std::string& target);

using platform::isExistingFile;
using platform::isExistingFolder;

} // namespace quillet
