/*
 * Reads the show editor's settings under each versioned key, newest first, to find an installed
 * player and the help folder, and never writes them. findInstalledPlayer and findHelpFolder both
 * walk editorSettingsKeys in order. findHelpPage builds on findHelpFolder and checks the editor's
 * folder before the folder it is given.
 */
#include "skinc/build/EditorSettings.h"

#include "platform/ini/IniDocument.h"
#include "platform/ini/SettingsStore.h"
#include "platform/system/PlayerLookup.h"
#include "platform/text/Paths.h"

#include <filesystem>
#include <system_error>

namespace tessel {
namespace {

constexpr std::string_view kSection = "Settings";

using platform::isExistingFile;

} // namespace

// Seven keys from version 9 down to 3, newest first, so a newer editor install is found before an
// older one.
std::vector<std::string> editorSettingsKeys() {
    std::vector<std::string> keys;
    for (int version = 9; version >= 3; --version)
        keys.push_back("Quillet V" + std::to_string(version));
    return keys;
}

std::optional<InstalledPlayer> findInstalledPlayer() {
    for (const std::string& key : editorSettingsKeys()) {
        const platform::SettingsStore store(key);
        const std::string version = store.readString(kSection, "VERSION", "");
        // A missing VERSION reads as "" and is skipped like any value under three characters;
        // "320" passes and becomes 320 below.
        if (version.size() < 3) continue;
        // The recorded player, else the one beside the editor (our native one first).
        std::string path = store.readString(kSection, "OV_APP_PATHNAME", "");
        // An empty or stale recorded path falls back to a lookup in the editor's APP_PATH folder,
        // and that lookup yields "" when it finds nothing.
        if (!isExistingFile(path))
            path =
                platform::playerInFolder(store.readString(kSection, "APP_PATH", "")).value_or("");
        // A key that leads to no player does not end the search; the loop goes on to the next
        // older key.
        if (!path.empty()) return InstalledPlayer{path, platform::parseProfileInt(version, 0)};
    }
    return std::nullopt;
}

std::optional<std::string> findHelpFolder() {
    for (const std::string& key : editorSettingsKeys()) {
        const platform::SettingsStore store(key);
        // Only the first key that has HELP_FILE decides. If its folder does not exist, the result
        // is nothing and older keys are not tried.
        if (!store.hasValue(kSection, "HELP_FILE")) continue;
        const std::string path = store.readString(kSection, "HELP_FILE", "");
        if (platform::isExistingFolder(path)) return path;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> findHelpPage(const std::string& page,
                                        const std::string& installedFolder) {
    // A page name is a plain file name; anything with a folder part is not one of ours.
    if (page.empty() || page.find_first_of("/\\") != std::string::npos || page == "." ||
        page == "..")
        return std::nullopt;
    std::vector<std::string> folders;
    // The editor's folder comes first, so a page there shadows the installed copy of the same
    // name.
    if (auto editorFolder = findHelpFolder()) folders.push_back(*editorFolder);
    folders.push_back(installedFolder);
    for (const std::string& folder : folders) {
        const std::string path = platform::joinPath(folder, page);
        if (isExistingFile(path)) return path;
    }
    return std::nullopt;
}

} // namespace tessel
