// Presenting with the Orvane player: the show file, the current folder, or a given folder. The
// player gets an argument vector, so a path with blanks or quotes stays one argument; nothing
// waits for it, and a missing player starts nothing and says nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Launcher;
class SettingsStore;
} // namespace platform

namespace quillet {

class ProgramPlaces;

// "/view" and the show file.
std::vector<std::string> showPresentationArguments(const std::string& showFilePath);
// "/AUTOEXIT", "/FOLDER" and the folder (presenting the current folder).
std::vector<std::string> currentFolderPresentationArguments(const std::string& folder);
// "/Autoexit", "/folder" and the folder (presenting a folder from a folder command).
std::vector<std::string> folderPresentationArguments(const std::string& folder);

// What "View show / folder as presentation" needs from the document.
struct PresentCurrentRequest {
    bool showMode = false;
    bool showHasName = false;
    std::string showFolder;
    // Saves the show (Save As for a never-saved one) and returns the show file path held after
    // it; nullopt when the save was cancelled or failed, and then no player starts.
    std::function<std::optional<std::string>()> saveShow;
};

// Present current: in show mode with a named show, save it and present the show file; else
// present the current folder. Nothing happens without a player. True when the player started.
bool presentCurrent(ProgramPlaces& app, const PresentCurrentRequest& request,
                    platform::Launcher& launcher);

// Present folder: the player path as recorded in the settings (OV_APP_PATHNAME, not checked
// for existence) with the folder form. Nothing happens when no player is recorded.
bool presentFolder(const platform::SettingsStore& settings, const std::string& folder,
                   platform::Launcher& launcher);

} // namespace quillet
