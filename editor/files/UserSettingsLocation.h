// Where the user settings file (User.ini) lives: the folder the editor's settings name, else the
// Settings folder of the user's data folder. The editor and the player's folder presentation
// both read it.
#pragma once

#include <string>

namespace platform {
class SettingsStore;
}

namespace quillet {

struct UserSettingsLocation {
    std::string folder;
    std::string file; // folder + "/User.ini"
};

// settings: the editor's settings store (kAppSettingsKey).
UserSettingsLocation userSettingsLocation(const platform::SettingsStore& settings);
// The same through a store opened on the editor's settings key.
UserSettingsLocation userSettingsLocation();

} // namespace quillet
