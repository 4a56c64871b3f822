// Values of the show file that the editor and the player must share, and the limits of a show.
#pragma once

#include <cstdint>
#include <string_view>

namespace quillet {

// Written as Orvane/Internet in every show file; a file is recognised only when its value
// begins with this text.
inline constexpr std::string_view kSystemWebAddress = "http://www.orvane.example";

// The addend K of the image password encoding (OPT2).
inline constexpr int kPasswordAddend = 7;

// The seed of the 16-bit check register behind the save stamp, the list stamp and the text
// checksum of scrambled files.
inline constexpr std::uint16_t kCheckRegisterSeed = 0x1D0F;

inline constexpr int kMaxShowEntries = 10000;
inline constexpr std::size_t kMaxIniValueLength = 3999;
inline constexpr std::string_view kUntitledShowName = "Untitled.ini";
inline constexpr std::string_view kShowFileFirstLine = "; IMPORTANT: Do not manually edit this file !";

// Versions as FILEVERSION numbers: below the first is no show file of this family; up to the
// second is the previous major version, which is imported after a question.
inline constexpr int kFirstShowFileVersion = 20000;
inline constexpr int kCurrentMajorVersion = 30000;

} // namespace quillet
