// The few texts the platform layer words itself: why a file, the settings store or a picture's
// decoding failed. The programs show them after their own message ("... cannot be saved:
// <reason>"), so they follow the build language like the programs' tables; the system's and the
// image libraries' own error texts that may follow stay as they give them.
#pragma once

#include "platform/text/TextTable.h"

#include <initializer_list>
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

    // The picture decoders' reasons; a format's name ("GIF: ") stands before some of them.
    ImageFileEmpty = 100,
    ImageFormatUnknown,
    ImageNoMemory,
    ImageCannotBeRead,
    ImageTooLarge,
    ImageFirstFrameNotShown,
    ImageNoPicture,
    ImageNotTiff,
    ImagePixelsCannotBeRead,
    ImageOutOfMemory,
    ImageEndsEarly,
    ImagePictureEmpty,
    ImagePngError,

    // The command-line prompter: the answer it gave, and what a message is.
    PromptAnsweredYes = 200,
    PromptAnsweredNo,
    PromptError,
    PromptWarning,
};

// The text in the build language, and in the given one ('E' or 'G').
std::string_view platformText(PlatformText id);
std::string_view platformTextIn(PlatformText id, char language);
// The text with its "%s" (a path) filled in.
std::string platformTextWith(PlatformText id, std::string_view path);
// The text with its placeholders filled in order.
std::string platformTextWith(PlatformText id, std::initializer_list<std::string_view> arguments);

// Every row, for the tests of both languages.
std::span<const TextEntry> platformTexts();

} // namespace platform
