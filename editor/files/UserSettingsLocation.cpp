/*
 * Resolves where User.ini lies: the folder stored under the key USER_SETTIMGS in the editor's
 * settings, else Settings in the user data folder, with User.ini joined to whichever folder
 * applies.
 */
#include "editor/files/UserSettingsLocation.h"

#include "editor/files/AppSettingsNames.h"
#include "editor/files/UserFolders.h"
#include "platform/ini/SettingsStore.h"
#include "platform/text/Paths.h"

namespace quillet {

UserSettingsLocation userSettingsLocation(const platform::SettingsStore& settings) {
    UserSettingsLocation location;
    location.folder = settings.readString(kSettingsSection, "USER_SETTIMGS", "");
    // An empty stored value counts as unset, so a blank entry falls back as well.
    if (location.folder.empty()) location.folder = platform::joinPath(userDataFolder(), "Settings");
    location.file = platform::joinPath(location.folder, "User.ini");
    return location;
}

UserSettingsLocation userSettingsLocation() {
    const platform::SettingsStore settings{std::string(kAppSettingsKey)};
    return userSettingsLocation(settings);
}

} // namespace quillet
