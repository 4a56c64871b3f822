// "Install skin": puts a built skin where the player finds it for real shows. The skin's two
// files (PlayerConfig.ini and OrvaneRes.dll) are copied from the project folder into
// $XDG_DATA_HOME/orvane/skins/<name>/, where <name> is the project folder's own name; a show
// names the skin as SKINNAME=<name> in its settings.
#pragma once

#include "platform/ui/Result.h"

#include <filesystem>
#include <string>

namespace tessel {

// The name a project installs under: the last part of its folder, made absolute and normal first
// (so "." is the working folder's name; trailing separators aside).
std::string skinNameForProject(const std::filesystem::path& projectFolder);

struct SkinInstall {
    platform::Result result;
    std::string name;             // the skin's name
    std::filesystem::path folder; // where it is (or would have been) installed
    std::string message;          // the text to show: the success note or the failure
};

// Installs the built skin of the project folder under the folder's name. Refused without
// touching anything when the name is not a plain skin name or a file of the build is missing.
// The files are written into a fresh folder beside the target first; that folder then takes
// the target's place in one step (an earlier install of the name is swapped out and removed),
// so the player sees either the old skin whole or the new one whole.
SkinInstall installSkin(const std::filesystem::path& projectFolder);

} // namespace tessel
