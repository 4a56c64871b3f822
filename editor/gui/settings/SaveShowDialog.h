// The "Save Picture Show" dialog: a show name in a folder, with the shows already there, and the
// two options "Save additionally as user settings" and "Create Slide Show for a CD". Save asks
// before an existing show is replaced.
#pragma once

#include "editor/doc/CQuilletDoc.h"
#include "editor/sheet/ShowNaming.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace platform {
class Prompter;
}

namespace quillet {

class CQuilletApp;

class CSaveShowDialog : public QDialog {
    Q_OBJECT
public:
    CSaveShowDialog(const SaveShowData& data, platform::Prompter& prompter,
                    std::function<void(std::string_view)> openHelp, QWidget* parent = nullptr);
    // After Save: the full path and the two options.
    const std::optional<SaveAsChoice>& choice() const { return choice_; }
    void accept() override;

private:
    SaveShowData data_;
    platform::Prompter& prompter_;
    std::optional<SaveAsChoice> choice_;
    QLineEdit* name_;
    QListWidget* list_;
    QCheckBox* userSettings_;
    QCheckBox* cdShow_;
};

// Runs the dialog at the folder; nullopt on Cancel.
std::optional<SaveAsChoice> askSaveShow(QWidget* parent, CQuilletApp& app,
                                        const std::string& folder);

} // namespace quillet
