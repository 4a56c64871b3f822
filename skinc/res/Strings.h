// Tessel's string table: every text the skin compiler shows, by its number.
#pragma once

#include <string>
#include <string_view>

namespace tessel {

enum StringId : int {
    kProjectFolderMissing = 243,
    kBackgroundMissing = 244,
    kButtonImagesMissing = 245,
    kVolumeBarImagesMissing = 246,
    kCompiledSuccessfully = 247,
    kNotAllResourcesCompiled = 248,
    kNeedsWindowsNt = 249,
    kResourceCannotBeAdded = 250,
    kResourcesCannotBeIntegrated = 251,
    kPlayerCannotBeCopied = 252,
    kPlayerTooOld = 253,
    kNewProjectQuestion = 256,
    // Texts of this port, for failures the Windows program passed over in silence or could not
    // meet.
    kTemplateLibraryMissing = 901,
    kLibraryUnreadable = 902,
    kImageUnreadable = 903,
    kPlayerCannotBeStarted = 904,
    kLogoImageMissing = 905,
    kImageTooLarge = 906,
};

// Asked before another project is opened and when the main dialog closes.
inline constexpr std::string_view kSaveProjectQuestion = "Save project ?";

// The text of the given number; empty for an unknown number.
std::string_view text(int id);

// The text with its "%s" replaced by the argument.
std::string textWith(int id, std::string_view argument);

} // namespace tessel
