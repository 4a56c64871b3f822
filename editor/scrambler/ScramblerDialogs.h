// The logic of the scrambler's dialogs over plain data: the scrambler dialog (folder, direction,
// non-public key, optional password), its re-entry dialog and the image password dialog. The
// windows bind their controls to these members; both secrets are shown masked.
#pragma once

#include "editor/res/Strings.h"
#include "platform/ui/Progress.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Prompter;
class SettingsStore;
} // namespace platform

namespace quillet {

inline constexpr int kScrambleCommand = 32837;
inline constexpr int kDescrambleCommand = 32838;
inline constexpr std::string_view kScrambleHelpPage = "qu_scramble.htm";

struct ScramblerDialogData {
    std::string folder;
    int direction = 0; // 0 scramble, 1 unscramble
    std::string key;   // secret: never shown in clear, never logged
    bool withPassword = false;
    std::string password; // secret, at most 16 characters count
};

struct ReEntryData {
    std::string key;
    std::string password;
    bool passwordEnabled = false; // the password edit is disabled when the box was off
};

struct ImagePasswordData {
    std::string label = std::string(text(kPasswordLabel));
    std::string password;
};

// The dialog as it opens for command 32837 or 32838: the folder last used -- before the first
// use the folder the window shows, else the home folder --, the direction of the command, empty
// secrets.
ScramblerDialogData openScramblerDialog(const platform::SettingsStore& settings, int command,
                                        std::string_view shownFolder = {});

// The password edit takes input only while the box is on.
inline bool passwordEditEnabled(const ScramblerDialogData& data) {
    return data.withPassword;
}

enum class DialogOutcome { StayOpen, Ok, Cancel };

struct ScramblerDialogHooks {
    std::function<void(std::string_view page)> openHelp;
    // Runs the re-entry dialog; nullopt on Cancel.
    std::function<std::optional<ReEntryData>(const ReEntryData& initial)> runReEntry;
};

// OK of the scrambler dialog: the scramble notes the first time, then the checks of key and
// password and the re-entry of both. Messages go through the prompter; on Ok the folder is
// remembered and, when the box is off, the password is empty.
DialogOutcome scramblerDialogOk(ScramblerDialogData& data, platform::SettingsStore& settings,
                                platform::Prompter& prompter, const ScramblerDialogHooks& hooks);

// The refusal of a key or password for the given direction, or nullopt when both can be used.
// Shared by the dialog and the command line.
std::optional<std::string> secretsRefusal(int direction, std::string_view key, bool withPassword,
                                          std::string_view password);

// The image password dialog's OK: the text counts with its first 16 characters.
void imagePasswordOk(ImagePasswordData& data);

// Commands 32837 and 32838 after the dialog's OK: scramble or descramble the folder, report a
// failure that stopped the run, then the count (also after a stop). Returns the count. Meant to
// run on a worker behind a progress dialog whose Cancel stops the run.
int runScramblerCommand(const ScramblerDialogData& data, platform::Prompter& prompter,
                        const platform::WorkControl& work = {});

} // namespace quillet
