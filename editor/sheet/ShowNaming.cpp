/*
 * Turns what the user typed into a show file in a folder, lists the shows a folder already holds,
 * and decides whether "Save" or "Finish" may go ahead. confirmShowName strips the ending with
 * showNameFromTyped, refuses blank or separator-holding names with isBlankShowName, then builds
 * the path with showFilePathFor before asking about overwriting. applySettingsSource fills the
 * wizard's settings, and the SaveAndPlay pair keeps the "Start show after closing" box in the
 * settings store.
 */
#include "editor/sheet/ShowNaming.h"

#include "editor/app/CQuilletApp.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/model/CShowProject.h"
#include "editor/res/Strings.h"
#include "platform/ini/SettingsStore.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"
#include "platform/ui/Prompter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace quillet {
namespace {

constexpr std::string_view kIniEnding = ".INI";

// The name cut before its first ".INI" after the first character.
std::string cutAtFirstIni(std::string name) {
    // The search starts at 1 so a leading ".INI" is never cut to an empty name; "a.INI.ini"
    // becomes "a".
    for (std::size_t dot = 1; dot + kIniEnding.size() <= name.size(); ++dot)
        if (platform::equalsNoCase(std::string_view(name).substr(dot, kIniEnding.size()),
                                   kIniEnding)) {
            name.resize(dot);
            break;
        }
    return name;
}

bool endsWithIni(std::string_view name) {
    return name.size() >= kIniEnding.size() &&
           platform::equalsNoCase(name.substr(name.size() - kIniEnding.size()), kIniEnding);
}

} // namespace

std::string showNameFromTyped(std::string_view typed) {
    // Only one ending goes: "a.ini.ini" names the show "a.ini".
    if (endsWithIni(typed)) typed.remove_suffix(kIniEnding.size());
    return std::string(typed);
}

// An empty name counts as blank, since all_of holds over no characters.
bool isBlankShowName(std::string_view name) {
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

std::string showFilePathFor(std::string_view folder, std::string_view name) {
    return platform::joinPath(folder, std::string(name) + ".ini");
}

std::vector<std::string> showNamesInFolder(const std::string& folder) {
    std::vector<std::string> names;
    if (folder.empty()) return names;
    std::error_code ec;
    // The error_code overloads never throw: a folder that cannot be opened or read further ends
    // the loop with the names found so far.
    for (std::filesystem::directory_iterator it(platform::toFsPath(folder), ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // A failed type check reads as "not a folder", so such an entry is still listed when it
        // ends in ".ini".
        if (it->is_directory(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (!endsWithIni(name)) continue;
        names.push_back(cutAtFirstIni(name));
    }
    // Plain string order, so upper case sorts before lower case.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<SaveAsChoice> confirmShowName(const SaveShowData& data,
                                            platform::Prompter& prompter) {
    // The checks run on the stripped name, so typing just ".ini" leaves an empty name and is
    // refused.
    const std::string name = showNameFromTyped(data.name);
    // A name is a file in the chosen folder: a separator would put the show somewhere else, and
    // a name of blanks would make a file nobody can tell apart from no name at all.
    if (isBlankShowName(name) || std::any_of(name.begin(), name.end(), platform::isPathSeparator)) {
        prompter.showMessage(textWith(kShowNameNotValid, data.name),
                             platform::MessageKind::Warning);
        return std::nullopt;
    }
    const std::string path = showFilePathFor(data.folder, name);
    std::error_code ec;
    // An error while checking counts as "does not exist", so nothing is asked.
    if (std::filesystem::exists(platform::toFsPath(path), ec) &&
        prompter.askYesNo(textWith(kFileExistsOverwriteQuestion, path)) != platform::Answer::Yes)
        return std::nullopt;
    // The path always ends in lower-case ".ini", whatever case was typed.
    return SaveAsChoice{path, data.userSettings, data.cdShow};
}

std::string proposedShowName(const CQuilletApp& app, const std::string& folder) {
    return app.lastRecentShow(folder).proposedName;
}

void applySettingsSource(SettingsSource source, ShowSettings& settings, const CQuilletApp& app) {
    switch (source) {
    case SettingsSource::Presets:
        settings = ShowSettings{};
        break;
    case SettingsSource::UserPresets: {
        CShowProject presets;
        presets.bindToFile(app.userSettingsLocation().file);
        // A file that cannot be read gives the values of a new show, as a missing one does.
        if (!presets.load()) presets.resetToNewShowValues();
        settings = presets.settings();
        break;
    }
    case SettingsSource::Manual:
        break;
    }
}

bool readStartShowAfterClosing(const platform::SettingsStore& store) {
    // A missing key reads as 1 (on), and any nonzero value counts as on.
    return store.readInt(kSettingsSection, "SaveAndPlay", 1) != 0;
}

void writeStartShowAfterClosing(platform::SettingsTransaction& transaction, bool on) {
    transaction.writeInt(kSettingsSection, "SaveAndPlay", on ? 1 : 0);
}

} // namespace quillet
