// What Tessel reads from the show editor's settings (never writes): the installed player and
// the help folder. The editor's keys are tried from "Quillet V9" down to "Quillet V3".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessel {

// The editor's settings keys in the order they are consulted.
std::vector<std::string> editorSettingsKeys();

struct InstalledPlayer {
    std::string path;
    int version = 0; // the VERSION value as a number, for example 320
};

// The first key whose VERSION has at least 3 characters and that leads to a player: the file
// OV_APP_PATHNAME names when it exists, else the player in the editor's folder APP_PATH (our
// native "orvane" first, then "Orvane.exe" in any case).
std::optional<InstalledPlayer> findInstalledPlayer();

// HELP_FILE of the first key that has the value, when that folder exists. The editor writes
// its installed help folder there; Tessel's pages live in the same folder.
std::optional<std::string> findHelpFolder();

// The file of one of Tessel's help pages ("skin_compiler.htm"): in the editor's help folder
// when the editor names one that holds the page, else in installedFolder (the help folder
// installed beside Tessel). Nothing when neither has it, or when the name has a folder part.
std::optional<std::string> findHelpPage(const std::string& page,
                                        const std::string& installedFolder);

} // namespace tessel
