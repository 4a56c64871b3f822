// Preparing a show folder for a CD that starts the show by itself: the autorun file, and the
// player with its help and (for scrambled images) its library beside the show file.
#pragma once

#include "platform/ui/Result.h"

#include <optional>
#include <string>

namespace quillet {

class ProgramPlaces;
class CShowProject;

inline constexpr std::string_view kAutorunText =
    "[AutoRun]\r\nopen=Orvane.exe\r\nicon=Orvane.exe,0\r\n";
inline constexpr std::string_view kCdPlayerName = "Orvane.exe";
inline constexpr std::string_view kPlayerHelpName = "Vantel.chm";
inline constexpr std::string_view kPlayerLibraryName = "Vantel.dll";

struct CdShowResult {
    bool autorunWritten = false;
    bool playerCopied = false;
    bool helpCopied = false;
    bool libraryCopied = false;
    // A failure with the text to show when Autorun.inf could not be written, or a file that is
    // there could not be copied; a file that is missing is no failure.
    platform::Result outcome;
};

// Writes Autorun.inf into the show file's folder (replacing one that is there) and, when there
// is a player, copies it there as Orvane.exe with Vantel.chm from its folder, and Vantel.dll
// too when the show has scrambled images. What is missing is not copied and not reported; a
// file that is already the one in the show folder is left alone.
CdShowResult prepareCdShow(const std::string& showFilePath,
                           const std::optional<std::string>& playerPath, bool scrambledImages);

// The same with the application's player lookup and the show's scrambled-images test.
CdShowResult prepareCdShow(ProgramPlaces& app, const CShowProject& project);

} // namespace quillet
