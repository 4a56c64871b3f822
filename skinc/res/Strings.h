// Tessel's string table: every text the skin compiler shows, by its number.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tessel {

enum StringId : int {
    kOnlyBmpOrGif = 236,
    kSpecifyImageFirst = 237,
    kAlignXOutOfRange = 238,
    kSpacingTooSmall = 239,
    kAlignButtonOutside = 240,
    kOnlyBmpOrGifButton = 241,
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
    kWrongExactImageSize = 254,
    kWrongImageSizeRange = 255,
    kNewProjectQuestion = 256,
    // Texts of this port, for failures the Windows program passed over in silence or could not
    // meet.
    kTemplateLibraryMissing = 901,
    kLibraryUnreadable = 902,
    kImageUnreadable = 903,
    kPlayerCannotBeStarted = 904,
    kLogoImageMissing = 911,
    kImageTooLarge = 912,
    kHelpPageMissing = 905,
    kIntegerOutOfRange = 906,
    kIntegerExpected = 907,
    kFolderCannotBeCreated = 908,
    kFileCannotBeCopied = 909,
    kCannotOpen = 910,
};

// Asked before another project is opened and when the main dialog closes.
inline constexpr std::string_view kSaveProjectQuestion = "Save project ?";

// Fixed texts of the dialogs that have no number (the status bar's checks are German in every
// build).
inline constexpr std::string_view kStatusBarCrossedEdges =
    "Falsche Koordinaten Angabe\nDer linke Rand liegt rechts vom rechten Rand (negative Breite)";
inline constexpr std::string_view kStatusBarBelow50 = "Die Statusleiste ist weniger als 50 Pixel breit !";
inline constexpr std::string_view kStatusBarBelow100 = "Die Statusleiste ist weniger als 100 Pixel breit !";
inline constexpr std::string_view kPositionNotAllowed = "not allowed";

// The text of the given number; empty for an unknown number.
std::string_view text(int id);

// The text with its "%s" replaced by the argument.
std::string textWith(int id, std::string_view argument);

// The text with each "%d" or "%s" replaced by the next argument, in order.
std::string textWithAll(int id, std::initializer_list<std::string> arguments);
std::string fillIn(std::string_view pattern, std::initializer_list<std::string> arguments);

} // namespace tessel
