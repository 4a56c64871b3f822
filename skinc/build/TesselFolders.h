// Where Tessel finds what ships beside it: <exe dir>/../share/tessel/ holds the Skin-Template
// folder and the template library _OrvaneRes.dll.
#pragma once

#include <filesystem>

namespace tessel {

inline constexpr const char* kTemplateLibraryName = "_OrvaneRes.dll";
inline constexpr const char* kLibraryName = "OrvaneRes.dll";
inline constexpr const char* kPlayerFileName = "Orvane.exe";

// The folder of the running executable.
std::filesystem::path executableFolder();
// <exe dir>/../share/tessel
std::filesystem::path tesselShareFolder();

} // namespace tessel
