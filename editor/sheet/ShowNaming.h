// Naming a show in a folder: the rules the "Save Picture Show" dialog and the settings wizard
// share (one name rule for both), the list of the shows already in the folder, the overwrite
// question, and the wizard's settings source and its remembered "Start show after closing".
#pragma once

#include "editor/doc/CQuilletDoc.h"
#include "editor/model/ShowSettings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Prompter;
class SettingsStore;
class SettingsTransaction;
} // namespace platform

namespace quillet {

class CQuilletApp;

inline constexpr std::string_view kCreateShowHelpPage = "qu_create-show.htm";
inline constexpr std::string_view kUserSettingsHelpPage = "help_sm_usersettings.htm";
inline constexpr std::string_view kAutoplayCdHelpPage = "help_sm_autoplaycd.htm";
inline constexpr std::string_view kPresetsHelpPage = "help_sm_default.htm";

// The name as typed without a trailing ".INI" in any case ("a.ini" names the show "a").
std::string showNameFromTyped(std::string_view typed);
// A name that is empty or only blanks (spaces, tabs, line breaks) names no show.
bool isBlankShowName(std::string_view name);
// The show file of a name in a folder: folder, separator, name, ".ini".
std::string showFilePathFor(std::string_view folder, std::string_view name);
// The shows of a folder for the list: every "*.ini" file (any case) that is not a folder, cut
// before its first ".INI" (not at the very start), sorted. Nothing for an empty folder text.
std::vector<std::string> showNamesInFolder(const std::string& folder);

// The name and the two options as both dialogs collect them.
struct SaveShowData {
    std::string folder;
    std::string name = "Show";
    bool userSettings = false;
    bool cdShow = false;
};

// "Save" of the dialog and "Finish" of the wizard: the name rule, then, when the file exists,
// the overwrite question. nullopt keeps the dialog open (a name that is empty or only blanks,
// or holds a folder separator, is refused with a message; No to the question asks nothing
// more).
std::optional<SaveAsChoice> confirmShowName(const SaveShowData& data, platform::Prompter& prompter);

// The wizard's save page: Next and Finish only with a name that is not only blanks.
inline bool wizardCanFinish(std::string_view typedName) {
    return !isBlankShowName(typedName);
}
// The name the wizard's save page proposes for the folder: the last show saved there, else
// "Show".
std::string proposedShowName(const CQuilletApp& app, const std::string& folder);

// Where the wizard's settings come from.
enum class SettingsSource { Presets = 0, UserPresets = 1, Manual = 2 };
// Next on the wizard's first page: the new-show values, the user settings file (a missing file
// or key gives the reader's values), or the settings as they are.
void applySettingsSource(SettingsSource source, ShowSettings& settings, const CQuilletApp& app);

// "Start show after closing", remembered as SaveAndPlay (default on).
bool readStartShowAfterClosing(const platform::SettingsStore& store);
void writeStartShowAfterClosing(platform::SettingsTransaction& transaction, bool on);

} // namespace quillet
