// What the player was asked to do, read from its command line. The editor and the skin compiler
// start it with Windows-style switches ("/view", "/AUTOEXIT /FOLDER", "/T..."); users on Linux
// type "-view" as well. Switches are matched without regard to case.
#pragma once

#include "editor/model/ShowSettings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

enum class LaunchMode {
    ShowBesidePlayer, // no arguments: the show file in the player's own folder (a CD start)
    View,             // "/view" and a show file
    Folder,           // "/FOLDER" and a folder of images
    DesignPreview,    // "/T%04d,%d[,%d]": a built-in design and layout with its colours
    SkinPreview,      // "/T" alone: the skin project in the working folder
    Help,             // "--help"
    Invalid,          // error says why
};

struct PlayerCommand {
    LaunchMode mode = LaunchMode::ShowBesidePlayer;
    std::string path;      // show file (View) or folder (Folder)
    bool autoExit = false; // "/AUTOEXIT" was given
    int skin = 4;          // DesignPreview: layout x 1000 + design code
    quillet::ColorRef background = 0;
    std::optional<quillet::ColorRef> canvas;
    std::string tracePath; // "--trace FILE": one JSON line per event
    std::string error;
};

// The arguments without the program name. A path may arrive split over several arguments
// (the folder form passes it without quotes); the pieces are joined with blanks, and one pair
// of enclosing double quotes is removed.
PlayerCommand parsePlayerCommandLine(const std::vector<std::string>& args);

// The usage text of "--help".
std::string_view playerUsage();

} // namespace orvane
