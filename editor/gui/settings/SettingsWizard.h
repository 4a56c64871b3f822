// The settings wizard of a new show: where its settings come from (the presets, the user
// presets or the settings sheet), its name in the folder, and whether it starts after closing.
// Finish saves the show under that name through the document, asking before an existing show
// is replaced, as the save dialog does.
#pragma once

#include "editor/doc/CQuilletDoc.h"
#include "editor/model/ShowSettings.h"
#include "editor/sheet/ShowNaming.h"
#include "platform/ui/Result.h"

#include <QWizard>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;

namespace platform {
class Prompter;
}

namespace quillet {

class CQuilletApp;

struct WizardHooks {
    std::function<void(std::string_view page)> openHelp;
    // The settings sheet on the wizard's record; true on OK.
    std::function<bool(ShowSettings& settings)> editSettings;
};

class CSettingWizard : public QWizard {
    Q_OBJECT
public:
    enum PageId { TypePage, SavePage, ReadyPage };

    CSettingWizard(const ShowSettings& settings, const std::string& projectFolder, CQuilletApp& app,
                   platform::Prompter& prompter, WizardHooks hooks, QWidget* parent = nullptr);

    // After Finish.
    const ShowSettings& settings() const { return settings_; }
    const std::optional<SaveAsChoice>& choice() const { return choice_; }
    bool startShow() const;

    void accept() override;

    // Controls for the tests.
    QButtonGroup* sourceGroup() const { return source_; }
    QLineEdit* nameEdit() const { return name_; }
    QListWidget* showList() const { return list_; }
    QCheckBox* cdBox() const { return cdShow_; }

private:
    QWizardPage* makeTypePage();
    QWizardPage* makeSavePage();
    QWizardPage* makeReadyPage();
    void openSheet();

    ShowSettings settings_;
    std::string folder_;
    CQuilletApp& app_;
    platform::Prompter& prompter_;
    WizardHooks hooks_;
    std::optional<SaveAsChoice> choice_;
    QButtonGroup* source_ = nullptr;
    QLineEdit* name_ = nullptr;
    QListWidget* list_ = nullptr;
    QCheckBox* userSettings_ = nullptr;
    QCheckBox* cdShow_ = nullptr;
    QCheckBox* startShow_ = nullptr;
};

struct WizardOutcome {
    platform::Result result = platform::Result::cancelled();
    bool startShow = false;
};

// The wizard over the document's settings, then on Finish the document's finishing steps
// (settings taken over, saved under the name, user settings, CD show). The start-show box is
// remembered with one settings commit.
WizardOutcome runSettingsWizardFor(QWidget* parent, CQuilletDoc& doc, CQuilletApp& app);
// As above; a show saved with "Start show after closing" is then presented.
platform::Result runSettingsWizard(QWidget* parent, CQuilletDoc& doc, CQuilletApp& app);

} // namespace quillet
