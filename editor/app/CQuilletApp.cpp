/*
 * Keeps the editor's program paths, version texts and application settings. It derives the data,
 * help and tips locations from the program's folder. start() records those locations in the
 * settings, restores the last image folder and then either enters folder-window mode or parses the
 * command line. exit() writes the image folder back. The remaining methods answer from the
 * settings and the mode flags set in start: where the player is, which folder is current, and
 * which show was opened last.
 */
#include "editor/app/CQuilletApp.h"

#include "editor/app/ProjectFileCheck.h"
#include "editor/app/VersionTexts.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/folders/FolderWindowSwitch.h"
#include "editor/model/CShowProject.h"
#include "editor/res/Strings.h"
#include "platform/system/OsInfo.h"
#include "platform/system/PlayerLookup.h"
#include "platform/system/RunningProgram.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"
#include "quillet/Version.h"

#include <filesystem>

namespace quillet {
namespace {

namespace fs = std::filesystem;

using platform::isExistingFile;
using platform::isExistingFolder;

// Keeps at least one character, so "/" stays "/" while "/shows//" becomes "/shows". Used so that
// two folders differing only in trailing separators compare equal.
std::string_view withoutTrailingSeparators(std::string_view folder) {
    while (folder.size() > 1 && platform::isPathSeparator(folder.back()))
        folder.remove_suffix(1);
    return folder;
}

} // namespace

// programFolder_ is computed from the member programPath_, since the parameter has been moved
// from, and shortVersion_ from buildText_. Both depend on those members being declared earlier in
// the class.
CQuilletApp::CQuilletApp(std::string programPath)
    : programPath_(std::move(programPath)), programFolder_(platform::folderPart(programPath_)),
      fileVersion_(fileVersionText(version::kFileVersion)), buildText_(version::kPrivateBuild),
      shortVersion_(shortVersionText(buildText_)), settings_(std::string(kAppSettingsKey)) {}

std::string CQuilletApp::runningProgramPath() {
    return platform::runningProgramPath();
}

// The data folder sits beside the program's folder, e.g. "/usr/bin" gives "/usr/share/quillet".
std::string CQuilletApp::dataFolder() const {
    return (fs::path(programFolder_).parent_path() / "share" / "quillet")
        .lexically_normal()
        .string();
}

std::string CQuilletApp::helpFolder() const {
    return platform::joinPath(dataFolder(), "help");
}

std::string CQuilletApp::helpPagePath(std::string_view page) const {
    return platform::joinPath(helpFolder(), page);
}

// Only the build language 'G' selects tips_de.txt; every other language reads tips.txt.
std::string CQuilletApp::tipsFile() const {
    // The tips are read in the build's language, like every other text.
    return platform::joinPath(dataFolder(), buildLanguage() == 'G' ? "tips_de.txt" : "tips.txt");
}

// The show and busy flags are cleared before anything else, so a restart never inherits them.
void CQuilletApp::start(const std::vector<std::string>& args) {
    context_.setShowMode(false);
    context_.setBusy(false);
    operatingSystemText_ = platform::operatingSystemText();

    // Recorded at every start so that Tessel and the player find the editor, its player and
    // its help.
    settings_.update([&](platform::IniDocument& ini) {
        ini.writeString(kSettingsSection, "VERSION", shortVersion_);
        ini.writeString(kSettingsSection, "APP_PATH", programFolder_);
        ini.writeString(kSettingsSection, "QU_APP_PATHNAME", programPath_);
        // When no player is found beside the program, the native player's name in the program
        // folder is recorded anyway, whether or not that file exists.
        ini.writeString(
            kSettingsSection, "OV_APP_PATHNAME",
            platform::playerInFolder(programFolder_)
                .value_or(platform::joinPath(programFolder_, platform::kNativePlayerName)));
        ini.writeString(kSettingsSection, "HELP_FILE", helpFolder());
    });
    // Defaults to an empty folder when none was recorded.
    context_.setImageFolder(settings_.readString(kSettingsSection, "IMAGEFOLDER", ""));

    // A switch naming a folder that does not exist is ignored, and the arguments are then parsed
    // as an ordinary command line.
    if (const auto request = findFolderWindowSwitch(args);
        request && isExistingFolder(request->folder)) {
        context_.setFolderWindowMode(true);
        folderWindowNumber_ = request->number;
        context_.setImageFolder(request->folder);
        return; // a folder window processes no other option
    }
    commandLine_.parse(args);
}

// A folder window leaves IMAGEFOLDER alone, so it never overwrites the folder remembered by a
// normal editor.
void CQuilletApp::exit() {
    if (!context_.folderWindowMode())
        settings_.writeString(kSettingsSection, "IMAGEFOLDER", context_.imageFolder());
}

// Prefers the recorded path while that file exists. Otherwise it looks beside the program and
// records what it finds. A stale recorded path is left in place when nothing is found.
std::optional<std::string> CQuilletApp::playerPath() {
    const std::string recorded = settings_.readString(kSettingsSection, "OV_APP_PATHNAME", "");
    if (isExistingFile(recorded)) return recorded;
    const auto beside = platform::playerInFolder(programFolder_);
    if (!beside) return std::nullopt;
    settings_.writeString(kSettingsSection, "OV_APP_PATHNAME", *beside);
    return beside;
}

// In show mode the show's folder is preferred, otherwise the image folder. An empty choice falls
// back to the image folder and then to the home folder. For example, show mode with an empty show
// folder and the image folder "/pics" gives "/pics".
std::string CQuilletApp::currentFolder(const std::string& showFolder) const {
    const std::string& folder = context_.showMode() ? showFolder : context_.imageFolder();
    if (!folder.empty()) return folder;
    if (!context_.imageFolder().empty()) return context_.imageFolder();
    return homeFolder();
}

UserSettingsLocation CQuilletApp::userSettingsLocation() const {
    return quillet::userSettingsLocation(settings_);
}

// The folder is recorded in the settings before User.ini is written, so the record stays even if
// the save fails. The file holds the values of a new show.
platform::Result CQuilletApp::createUserSettings(const std::string& folder) {
    if (!isExistingFolder(folder))
        return platform::Result::failure(textWith(kFolderDoesNotExist, folder));
    settings_.writeString(kSettingsSection, "USER_SETTIMGS", folder);
    CShowProject presets;
    presets.resetToNewShowValues();
    presets.bindToFile(platform::joinPath(folder, "User.ini"));
    return presets.save(fileVersion_);
}

// Without a recorded show, or when it lies in another folder, the answer is the name "Show" with
// no path. The folders are compared case-insensitively and without trailing separators.
LastRecentShow CQuilletApp::lastRecentShow(const std::string& folder) const {
    LastRecentShow result{"Show", std::nullopt};
    const std::string last = settings_.readString(kSettingsSection, "LASTRECENTFILE", "");
    if (last.empty()) return result;
    std::string name = platform::fileNamePart(last);
    // The name up to the first ".INI" after its first character.
    for (std::size_t dot = 1; dot + 4 <= name.size(); ++dot) {
        if (platform::equalsNoCase(std::string_view(name).substr(dot, 4), ".INI")) {
            name.resize(dot);
            break;
        }
    }
    if (!platform::equalsNoCase(withoutTrailingSeparators(platform::folderPart(last)),
                                withoutTrailingSeparators(folder)))
        return result;
    result.proposedName = name;
    result.showPath = last;
    return result;
}

void CQuilletApp::setLastRecentShow(const std::string& showPath) {
    settings_.writeString(kSettingsSection, "LASTRECENTFILE", showPath);
}

void CQuilletApp::checkProjectFile(const std::string& projectFolder, std::string& path,
                                   platform::Prompter& prompter) const {
    quillet::checkProjectFile(projectFolder, path, prompter);
}

} // namespace quillet
