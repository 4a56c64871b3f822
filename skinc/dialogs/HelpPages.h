// Tessel's help pages: HTML files in the help folder it shares with the editor, opened by name
// with the desktop's opener. The folder is the one the editor names in its settings, else the
// one installed beside Tessel (<share>/quillet/help). A page that is not installed gets a clear
// message instead of nothing.
#pragma once

#include "platform/system/Launcher.h"
#include "platform/ui/Prompter.h"

#include <filesystem>
#include <string_view>

namespace tessel::help {

inline constexpr std::string_view kMainPage = "skin_compiler.htm";
inline constexpr std::string_view kBackgroundPage = "skinc_bg.htm";
inline constexpr std::string_view kCanvasPage = "skinc_canvas.htm";
inline constexpr std::string_view kStatusBarPage = "skinc_status.htm";
inline constexpr std::string_view kInfoAreaPage = "skinc_info.htm";
inline constexpr std::string_view kButtonPage = "skinc_button.htm";
inline constexpr std::string_view kVolumeBarPage = "skinc_slider.htm";
inline constexpr std::string_view kLogoPage = "skinc_logo.htm";
inline constexpr std::string_view kPickerPage = "skinc_koordinaten.htm";

// The page's file; shareFolder is Tessel's own <share>/tessel. When no folder holds the page,
// the file it would have in the installed folder.
std::filesystem::path pageFile(std::string_view page, const std::filesystem::path& shareFolder);

// Opens the page when it is installed; otherwise, or when the opener fails, says so.
bool openPage(std::string_view page, const std::filesystem::path& shareFolder,
              platform::Launcher& launcher, platform::Prompter& prompter);

} // namespace tessel::help
