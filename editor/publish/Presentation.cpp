#include "editor/publish/Presentation.h"

#include "editor/files/AppSettingsNames.h"
#include "editor/files/ProgramPlaces.h"
#include "platform/ini/SettingsStore.h"
#include "platform/system/Launcher.h"

namespace quillet {

std::vector<std::string> showPresentationArguments(const std::string& showFilePath) {
    return {"/view", showFilePath};
}

std::vector<std::string> currentFolderPresentationArguments(const std::string& folder) {
    return {"/AUTOEXIT", "/FOLDER", folder};
}

std::vector<std::string> folderPresentationArguments(const std::string& folder) {
    return {"/Autoexit", "/folder", folder};
}

bool presentCurrent(ProgramPlaces& app, const PresentCurrentRequest& request,
                    platform::Launcher& launcher) {
    const auto player = app.playerPath();
    if (!player) return false;
    std::string error; // the player's fate is not reported
    if (request.showMode && request.showHasName) {
        // A show that did not reach its file (a cancelled Save As, a failed save) is not
        // presented: the player would get a file that is not there or not current.
        const std::optional<std::string> showFile =
            request.saveShow ? request.saveShow() : std::nullopt;
        if (!showFile || showFile->empty()) return false;
        return launcher.startProgram(*player, showPresentationArguments(*showFile), {}, &error);
    }
    const std::string folder = app.currentFolder(request.showFolder);
    if (folder.empty()) return false;
    return launcher.startProgram(*player, currentFolderPresentationArguments(folder), {}, &error);
}

bool presentFolder(const platform::SettingsStore& settings, const std::string& folder,
                   platform::Launcher& launcher) {
    const std::string player = settings.readString(kSettingsSection, "OV_APP_PATHNAME", "");
    if (player.empty()) return false;
    std::string error;
    return launcher.startProgram(player, folderPresentationArguments(folder), {}, &error);
}

} // namespace quillet
