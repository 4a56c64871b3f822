// Quillet's application object: the program-wide values (version, program and data folders,
// image folder, modes), its settings in the settings store, and the start and exit steps that
// need no window.
#pragma once

#include "editor/app/CQuilletCommandLine.h"
#include "editor/app/ProgramContext.h"
#include "editor/files/ProgramPlaces.h"
#include "editor/files/UserFolders.h"
#include "editor/files/UserSettingsLocation.h"
#include "editor/folders/FolderMessageChannel.h"
#include "platform/ini/SettingsStore.h"
#include "platform/ui/Result.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Prompter;
}

namespace quillet {

struct LastRecentShow {
    std::string proposedName;            // "Show" when there is no last show in the folder
    std::optional<std::string> showPath; // the last show saved under a new name in this folder
};

class CQuilletApp : public ProgramPlaces {
public:
    // programPath: the running executable (runningProgramPath() in the programs, any path in
    // tests). The version values come from the build.
    explicit CQuilletApp(std::string programPath);

    // The executable of this process; empty when it cannot be found.
    static std::string runningProgramPath();

    // Start, before any window: records version and paths in the settings, reads the image
    // folder, and decides whether this process is a folder window ("-F [n]folder" with n > 0
    // and an existing folder). Outside folder window mode the arguments are parsed into
    // commandLine().
    void start(const std::vector<std::string>& args);
    // Exit: the image folder is kept for the next start, except by a folder window.
    void exit();

    // Version and program values.
    const std::string& fileVersion() const { return fileVersion_; }
    const std::string& buildText() const { return buildText_; }
    const std::string& shortVersion() const { return shortVersion_; }
    const std::string& programPath() const { return programPath_; }
    const std::string& programFolder() const { return programFolder_; }
    const std::string& operatingSystemText() const { return operatingSystemText_; }
    // Read-only resources: <program folder>/../share/quillet, and its help pages.
    std::string dataFolder() const override;
    std::string helpFolder() const;
    // The file of a help page ("index.htm", "qu_scramble.htm") for the help viewer.
    std::string helpPagePath(std::string_view page) const;
    std::string tipsFile() const;

    // Program-wide state, kept in the context the windows follow.
    ProgramContext& context() { return context_; }
    const ProgramContext& context() const { return context_; }
    const std::string& imageFolder() const { return context_.imageFolder(); }
    void setImageFolder(std::string folder) { context_.setImageFolder(std::move(folder)); }
    bool folderWindowMode() const { return context_.folderWindowMode(); }
    int folderWindowNumber() const { return folderWindowNumber_; }
    bool showMode() const { return context_.showMode(); }
    void setShowMode(bool on) { context_.setShowMode(on); }
    bool busy() const { return context_.busy(); }
    void setBusy(bool on) { context_.setBusy(on); }
    const std::string& pendingShowPath() const { return pendingShowPath_; }
    void setPendingShowPath(std::string path) { pendingShowPath_ = std::move(path); }
    const CQuilletCommandLine& commandLine() const { return commandLine_; }

    // The messages between the main window and its folder windows: this process only until
    // the program hands over its instance bus.
    FolderMessageChannel& folderMessages() { return *folderMessages_; }
    void setFolderMessages(std::unique_ptr<FolderMessageChannel> channel) {
        folderMessages_ = std::move(channel);
    }

    // The player executable: OV_APP_PATHNAME when that file exists, else the player beside the
    // program -- our native "orvane", then "Orvane.exe" in any case -- which is then recorded;
    // nullopt when there is none.
    std::optional<std::string> playerPath() override;

    // In show mode the show's folder; otherwise the image folder; the home folder when empty.
    std::string currentFolder(const std::string& showFolder) const override;

    // USER_SETTIMGS, or $XDG_DATA_HOME/quillet/Settings when that is empty.
    UserSettingsLocation userSettingsLocation() const;
    // The User Settings command after the folder was chosen: records the folder and writes a
    // User.ini with the new-show values there, replacing one that exists. A failure, with the
    // text to show, when the folder does not exist or the file cannot be written.
    platform::Result createUserSettings(const std::string& folder);

    // The name the save dialog proposes for a show in the given folder.
    LastRecentShow lastRecentShow(const std::string& folder) const;
    void setLastRecentShow(const std::string& showPath);

    // The project-file check with this program's messages (see ProjectFileCheck.h).
    void checkProjectFile(const std::string& projectFolder, std::string& path,
                          platform::Prompter& prompter) const;

    platform::SettingsStore& settings() { return settings_; }
    const platform::SettingsStore& settings() const { return settings_; }

private:
    std::string programPath_;
    std::string programFolder_;
    std::string fileVersion_;
    std::string buildText_;
    std::string shortVersion_;
    std::string operatingSystemText_;
    ProgramContext context_;
    int folderWindowNumber_ = 0;
    std::string pendingShowPath_;
    CQuilletCommandLine commandLine_;
    std::unique_ptr<FolderMessageChannel> folderMessages_ =
        std::make_unique<LocalFolderMessageChannel>();
    platform::SettingsStore settings_;
};

} // namespace quillet
