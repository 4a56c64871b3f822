// The user's own folders, for every layer of the editor.
#pragma once

#include <string>

namespace quillet {

// The user's home folder: $HOME, else the password database's entry, else "/".
std::string homeFolder();
// $XDG_DATA_HOME/quillet, or ~/.local/share/quillet.
std::string userDataFolder();

} // namespace quillet
