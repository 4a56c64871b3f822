/*
 * Holds the logic the scrambler dialogs and the folder command share. openScramblerDialog fills
 * the data from the settings store. scramblerDialogOk gates OK in order: the notes first, then
 * secretsRefusal, then the re-entry hook. It writes SCRAMBLE_FOLDER back only when it returns Ok.
 * runScramblerCommand builds a fresh CScrambler for one folder run and reports the count through
 * the prompter. SCRAMBLE_ACTIVE keeps whether the notes were accepted.
 */
#include "editor/scrambler/ScramblerDialogs.h"

#include "editor/files/AppSettingsNames.h"
#include "editor/files/UserFolders.h"
#include "editor/model/ScrambleFormat.h"
#include "editor/res/Strings.h"
#include "editor/scrambler/CScrambler.h"
#include "platform/ini/SettingsStore.h"
#include "platform/ui/Prompter.h"

namespace quillet {
namespace {

// A key check text holds the length in two digits: a longer key could never be verified.
constexpr std::size_t kMaxKeyCharacters = 99;

} // namespace

ScramblerDialogData openScramblerDialog(const platform::SettingsStore& settings, int command,
                                        std::string_view shownFolder) {
    ScramblerDialogData data;
    const std::string firstFolder = shownFolder.empty() ? homeFolder() : std::string(shownFolder);
    data.folder = settings.readString(kSettingsSection, "SCRAMBLE_FOLDER", firstFolder);
    // Any command other than kDescrambleCommand opens in the scramble direction (0).
    data.direction = command == kDescrambleCommand ? 1 : 0;
    return data;
}

std::optional<std::string> secretsRefusal(int direction, std::string_view key, bool withPassword,
                                          std::string_view password) {
    // The lower key limit holds in both directions. The upper key limit and every password check
    // apply only when scrambling.
    if (characterCount(key) < kMinSecretCharacters) return std::string(text(kScrambleKeyTooShort));
    if (direction != 0) return std::nullopt;
    if (characterCount(key) > kMaxKeyCharacters) return std::string(text(kScrambleKeyTooLong));
    // Without the password box, the typed password is not checked at all; scramblerDialogOk clears
    // it later.
    if (!withPassword) return std::nullopt;
    // Only the first 16 characters of a password are ever used: a password whose used part is
    // the key would hand out the non-public key with the viewing password.
    if (password == key || cutPassword(password) == key)
        return std::string(text(kScramblePasswordEqualsKey));
    if (characterCount(password) < kMinSecretCharacters)
        return std::string(text(kScramblePasswordTooShort));
    return std::nullopt;
}

DialogOutcome scramblerDialogOk(ScramblerDialogData& data, platform::SettingsStore& settings,
                                platform::Prompter& prompter, const ScramblerDialogHooks& hooks) {
    const std::string active = settings.readString(kSettingsSection, "SCRAMBLE_ACTIVE", "NO");
    // rfind at position 0 tests for a value that begins with YES. The default "NO" or an empty
    // value shows the notes.
    if (active.rfind("YES", 0) != 0) {
        if (prompter.askOkCancel(text(kScrambleReadNotesFirst)) != platform::Answer::Ok)
            return DialogOutcome::Cancel;
        if (hooks.openHelp) hooks.openHelp(kScrambleHelpPage);
        settings.writeString(kSettingsSection, "SCRAMBLE_ACTIVE", "YES");
        // Accepting the notes opens the help page and marks them read, but the dialog stays open.
        // The user must press OK again before any key check runs.
        return DialogOutcome::StayOpen;
    }

    if (auto refusal = secretsRefusal(data.direction, data.key, data.withPassword, data.password)) {
        prompter.showMessage(*refusal, platform::MessageKind::Warning);
        return DialogOutcome::StayOpen;
    }
    // Descrambling takes no re-entry: the folder is remembered and the dialog closes at once.
    if (data.direction != 0) {
        settings.writeString(kSettingsSection, "SCRAMBLE_FOLDER", data.folder);
        return DialogOutcome::Ok;
    }
    // A password typed before the box was switched off is dropped, so it never reaches the
    // scrambler. The re-entry must then match an empty password.
    if (!data.withPassword) data.password.clear();

    ReEntryData initial;
    initial.passwordEnabled = data.withPassword;
    const std::optional<ReEntryData> again =
        hooks.runReEntry ? hooks.runReEntry(initial) : std::nullopt;
    if (!again) return DialogOutcome::StayOpen;
    if (again->password != data.password || again->key != data.key) {
        prompter.showMessage(text(kPasswordsDiffer), platform::MessageKind::Warning);
        return DialogOutcome::StayOpen;
    }
    settings.writeString(kSettingsSection, "SCRAMBLE_FOLDER", data.folder);
    return DialogOutcome::Ok;
}

void imagePasswordOk(ImagePasswordData& data) {
    // Keeps only the part of the password that cutPassword returns, the same cut scrambledCopy
    // applies before scrambling.
    data.password = cutPassword(data.password);
}

int runScramblerCommand(const ScramblerDialogData& data, platform::Prompter& prompter,
                        const platform::WorkControl& work) {
    CScrambler scrambler;
    if (data.direction == 0) {
        const FolderRunResult run =
            scrambler.scrambleFolder(data.folder, data.password, data.key, work);
        // A scramble run reports no error: files that failed are just missing from the count.
        prompter.askOkCancel(textWith(kFilesScrambled, std::to_string(run.count)));
        return run.count;
    }
    const FolderRunResult run =
        scrambler.descrambleFolder(data.folder, data.password, data.key, work);
    // A stopped run reports cancelled, not failed. Only a descramble run that halted at a file
    // shows an error, and then the count.
    if (const platform::Result outcome = run.outcome(); outcome.failed())
        prompter.showMessage(outcome.message(), platform::MessageKind::Error);
    prompter.askOkCancel(textWith(kFilesDescrambled, std::to_string(run.count)));
    return run.count;
}

} // namespace quillet
