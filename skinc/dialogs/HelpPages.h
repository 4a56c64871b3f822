// Tessel's help pages: HTML files in share/tessel/help/, opened by name with the desktop's
// opener. A page that is not installed gets a clear message instead of nothing.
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

// <share>/tessel/help/<page>
std::filesystem::path pageFile(std::string_view page, const std::filesystem::path& shareFolder);

// Opens the page when it is installed; otherwise, or when the opener fails, says so.
bool openPage(std::string_view page, const std::filesystem::path& shareFolder,
              platform::Launcher& launcher, platform::Prompter& prompter);

} // namespace tessel::help
