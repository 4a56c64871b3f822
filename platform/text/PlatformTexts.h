// The few texts the platform layer words itself: why a file or the settings store failed. The
// programs show them after their own message ("... cannot be saved: <reason>"), so they follow
// the build language like the programs' tables; the system's own error text (strerror) that
// may follow stays as the system gives it.
#pragma once

#include "platform/text/TextTable.h"

#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class PlatformText : int {
    CannotRead = 1,
    CannotOpen,
    CannotCreateTemporary,
    CannotWrite,
    CannotReplace,
    NotARegularFile,
    CannotCreateFolder,
    CannotLockSettings,
};

// The text in the build language, and in the given one ('E' or 'G').
std::string_view platformText(PlatformText id);
std::string_view platformTextIn(PlatformText id, char language);
// The text with its "%s" (a path) filled in.
std::string platformTextWith(PlatformText id, std::string_view path);

// Every row, for the tests of both languages.
std::span<const TextEntry> platformTexts();

} // namespace platform
