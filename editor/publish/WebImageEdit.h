// The Edit button of the picture size page: the selected image in the user's graphics editor.
#pragma once

#include <string>
#include <string_view>

namespace platform {
class Launcher;
class SettingsStore;
} // namespace platform

namespace quillet {

enum class WebImageEditOutcome {
    NoEditor, // GRAPHICED is empty or names no file: the caller says so and opens the setting
    NoImage,  // nothing selected, or the file is not there: nothing happens
    Started,
    StartFailed, // the caller shows the message editWebImage gives
};

// The message for NoEditor is kNoGraphicsEditor of the string table.

// Starts the graphics editor of the settings (SETTINGS/GRAPHICED) with the image
// (web project folder + list text) as its one argument. When it cannot be started, message
// receives the text that says so, with the editor and the reason.
WebImageEditOutcome editWebImage(const platform::SettingsStore& settings,
                                 const std::string& projectFolder, const std::string& listText,
                                 platform::Launcher& launcher, std::string* message = nullptr);

} // namespace quillet
