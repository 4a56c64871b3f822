// The scrambler's windows over the plain data of editor/scrambler/ScramblerDialogs.h: the
// scrambler dialog (folder, direction, non-public key, optional password) and its re-entry
// dialog. OK runs the dialog's rules, which keep the dialog open while a secret is refused.
#pragma once

#include "editor/scrambler/ScramblerDialogs.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace platform {
class Prompter;
class SettingsStore;
} // namespace platform

namespace quillet {

class ScramblerDialog : public QDialog {
    Q_OBJECT
public:
    // `hooks` opens the help and runs the re-entry dialog (the program's own when empty);
    // `chooseFolder` is the folder browser, starting at the given folder.
    ScramblerDialog(ScramblerDialogData data, platform::SettingsStore& settings,
                    platform::Prompter& prompter, ScramblerDialogHooks hooks,
                    std::function<std::optional<std::string>(const std::string&)> chooseFolder,
                    QWidget* parent = nullptr);

    // What the controls hold (after OK: what the rules made of it).
    const ScramblerDialogData& data() const { return data_; }

    void accept() override;

private:
    void readControls();
    void passwordBoxToggled();

    ScramblerDialogData data_;
    platform::SettingsStore& settings_;
    platform::Prompter& prompter_;
    ScramblerDialogHooks hooks_;
    QLineEdit* folder_ = nullptr;
    QButtonGroup* direction_ = nullptr;
    QLineEdit* key_ = nullptr;
    QCheckBox* withPassword_ = nullptr;
    QLineEdit* password_ = nullptr;
};

// The re-entry dialog 191: both secrets once more; nullopt on Cancel.
std::optional<ReEntryData> askReEntry(QWidget* parent, const ReEntryData& initial);

} // namespace quillet
