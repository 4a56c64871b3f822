/*
 * Runs a three-page wizard over its own copy of the show settings. The first page chooses where
 * the settings come from, the second names the show in the folder, and the third offers to start
 * the show after closing. The chosen source is applied when the first page is left with Next, or
 * in accept() when Finish is pressed on that page. The manual choice and the settings button open
 * the sheet on the wizard's copy through the hooks. accept() confirms the name through the
 * prompter and stays open without a choice, and the run functions hand the result to the document.
 */
#include "editor/gui/settings/SettingsWizard.h"

#include "editor/app/CQuilletApp.h"
#include "editor/gui/common/MessageBoxPrompter.h"
#include "editor/gui/settings/LayoutPictures.h"
#include "editor/gui/settings/SettingsSheet.h"
#include "editor/gui/settings/SettingsWidgets.h"
#include "platform/ini/SettingsStore.h"
#include "platform/system/Launcher.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillet {
namespace {

// The save page is complete with a name; Finish is offered from it on.
class NamePage : public QWizardPage {
public:
    using QWizardPage::QWizardPage;
    // Set by makeSavePage before the page can be shown. Because isComplete reads it, Next and
    // Finish are enabled only while wizardCanFinish accepts the typed name.
    QLineEdit* name = nullptr;
    bool isComplete() const override { return wizardCanFinish(ss(name->text())); }
};

// The first page runs the chosen source when the user goes on.
class SourcePage : public QWizardPage {
public:
    using QWizardPage::QWizardPage;
    // validatePage always returns true, so applying the source never keeps the user on the first
    // page.
    std::function<void()> onNext;
    bool validatePage() override {
        if (onNext) onNext();
        return true;
    }
};

} // namespace

CSettingWizard::CSettingWizard(const ShowSettings& settings, const std::string& projectFolder,
                               CQuilletApp& app, platform::Prompter& prompter, WizardHooks hooks,
                               QWidget* parent)
    : QWizard(parent), settings_(settings), folder_(projectFolder), app_(app), prompter_(prompter),
      hooks_(std::move(hooks)) {
    // HaveFinishButtonOnEarlyPages lets Finish be pressed on the first page, which is why accept()
    // applies the source itself in that case.
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::HaveFinishButtonOnEarlyPages, true);
    setOption(QWizard::NoCancelButton, false);
    setButtonText(QWizard::CancelButton, qtext(kButtonCancel));
    setPage(TypePage, makeTypePage());
    setPage(SavePage, makeSavePage());
    setPage(ReadyPage, makeReadyPage());
    // startShow_ is created inside makeReadyPage, so this line must come after the ReadyPage is
    // set.
    startShow_->setChecked(readStartShowAfterClosing(app_.settings()));
}

QWizardPage* CSettingWizard::makeTypePage() {
    auto* page = new SourcePage(this);
    page->setTitle(qtext(kWizardTypeCaption));
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(qtext(kWizardTypeIntro), page), 0, 0, 1, 2);
    source_ = new QButtonGroup(page);
    const std::array<StringId, 3> labels{kWizardPresets, kWizardUserPresets, kWizardManual};
    const std::array<StringId, 3> helps{kWizardHelpPresets, kWizardHelpUserPresets,
                                        kWizardHelpManual};
    const std::array<std::string_view, 3> pages{kPresetsHelpPage, kUserSettingsHelpPage,
                                                kCreateShowHelpPage};
    // Each button's id is its index, and checkedId is cast directly to SettingsSource, so the
    // order of labels, helps and pages decides which source each button means.
    for (int i = 0; i < 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        auto* radio = new QRadioButton(qtext(labels[at]), page);
        source_->addButton(radio, i);
        auto* help = questionButton(helps[at], page);
        grid->addWidget(radio, i + 1, 0);
        grid->addWidget(help, i + 1, 1);
        connect(help, &QPushButton::clicked, this, [this, p = pages[at]] {
            if (hooks_.openHelp) hooks_.openHelp(p);
        });
    }
    // Checking the first button means checkedId can never be -1 when it is cast to a source.
    source_->button(0)->setChecked(true);
    auto* sheetButton = new QPushButton(qtext(kWizardSettingsButton), page);
    grid->addWidget(sheetButton, 4, 0, Qt::AlignLeft);
    grid->setRowStretch(5, 1);
    // Every click on the manual button opens the sheet again. The settings button first selects
    // manual, so the chosen source always matches settings that were edited in the sheet.
    connect(source_->button(2), &QRadioButton::clicked, this, [this] { openSheet(); });
    connect(sheetButton, &QPushButton::clicked, this, [this] {
        source_->button(2)->setChecked(true);
        openSheet();
    });
    page->onNext = [this] {
        applySettingsSource(static_cast<SettingsSource>(source_->checkedId()), settings_, app_);
    };
    return page;
}

QWizardPage* CSettingWizard::makeSavePage() {
    auto* page = new NamePage(this);
    page->setTitle(qtext(kWizardSaveCaption));
    page->setFinalPage(true);
    auto* grid = new QGridLayout(page);
    auto* folder = new QLabel(qs(folder_), page);
    addFieldRow(grid, 0, kSaveShowFolder, folder, page, 2);
    // The name field starts with the name proposed for this folder, and the list shows the shows
    // already in it.
    name_ = new QLineEdit(qs(proposedShowName(app_, folder_)), page);
    page->name = name_;
    addFieldRow(grid, 1, kWizardFileName, name_, page, 2);
    list_ = new QListWidget(page);
    list_->setAccessibleName(qtext(kSaveShowList));
    for (const std::string& show : showNamesInFolder(folder_))
        list_->addItem(qs(show));
    grid->addWidget(list_, 2, 0, 1, 3);
    userSettings_ = new QCheckBox(qtext(kWizardUserSettings), page);
    auto* userHelp = questionButton(kWizardHelpUserSettings, page);
    grid->addWidget(userSettings_, 3, 0, 1, 2);
    grid->addWidget(userHelp, 3, 2);
    cdShow_ = new QCheckBox(qtext(kWizardCdShow), page);
    cdShow_->setChecked(true);
    auto* cdHelp = questionButton(kWizardHelpCd, page);
    grid->addWidget(cdShow_, 4, 0, 1, 2);
    grid->addWidget(cdHelp, 4, 2);
    grid->setColumnStretch(1, 1);

    // Each edit re-runs isComplete, so Finish follows the name as it is typed.
    connect(name_, &QLineEdit::textChanged, page, &QWizardPage::completeChanged);
    // Picking an existing show copies its name into the field. That edit also triggers the
    // completeness check, and accept() may then ask before replacing that show.
    connect(list_, &QListWidget::currentTextChanged, name_, &QLineEdit::setText);
    connect(userHelp, &QPushButton::clicked, this, [this] {
        if (hooks_.openHelp) hooks_.openHelp(kUserSettingsHelpPage);
    });
    connect(cdHelp, &QPushButton::clicked, this, [this] {
        if (hooks_.openHelp) hooks_.openHelp(kAutoplayCdHelpPage);
    });
    return page;
}

QWizardPage* CSettingWizard::makeReadyPage() {
    auto* page = new QWizardPage(this);
    page->setTitle(qtext(kWizardReadyCaption));
    auto* top = new QVBoxLayout(page);
    auto* picture = new QLabel(page);
    // The picture is drawn at 160 by 120 at the screen's pixel ratio.
    picture->setPixmap(playerLayoutPicture(0, 0, {160, 120}, devicePixelRatioF()));
    picture->setAccessibleName(qtext(kWizardReadyCaption));
    top->addWidget(picture, 0, Qt::AlignHCenter);
    top->addWidget(new QLabel(qtext(kWizardReadyText), page));
    startShow_ = new QCheckBox(qtext(kWizardStartShow), page);
    top->addWidget(startShow_);
    top->addStretch();
    return page;
}

void CSettingWizard::openSheet() {
    if (hooks_.editSettings) hooks_.editSettings(settings_);
}

bool CSettingWizard::startShow() const {
    return startShow_->isChecked();
}

// Closes the wizard only after confirmShowName gives a choice, which the run functions need.
void CSettingWizard::accept() {
    // Finish from the first page takes its settings source first.
    if (currentId() == TypePage)
        applySettingsSource(static_cast<SettingsSource>(source_->checkedId()), settings_, app_);
    const SaveShowData data{folder_, ss(name_->text()), userSettings_->isChecked(),
                            cdShow_->isChecked()};
    choice_ = confirmShowName(data, prompter_);
    if (!choice_) return; // the wizard stays open
    QWizard::accept();
}

// The help and sheet hooks capture locals by reference. That is sound because the wizard runs
// modally and ends before this function returns.
WizardOutcome runSettingsWizardFor(QWidget* parent, CQuilletDoc& doc, CQuilletApp& app) {
    MessageBoxPrompter prompter(parent);
    platform::DesktopLauncher launcher;
    WizardHooks hooks;
    hooks.openHelp = [&](std::string_view page) {
        std::string error;
        launcher.openDocument(app.helpPagePath(page), &error);
    };
    hooks.editSettings = [&](ShowSettings& settings) {
        return editSettingsRecord(parent, settings, app);
    };
    // A folder already set for the new show takes priority. Otherwise the app picks the current
    // folder, starting from the show's own folder.
    const std::string folder = !doc.newShowFolder().empty()
                                   ? doc.newShowFolder()
                                   : app.currentFolder(doc.show().showFolder());
    CSettingWizard wizard(doc.show().settings(), folder, app, prompter, std::move(hooks), parent);
    // Cancel, or no confirmed choice, returns the default outcome: a cancelled result with the
    // start box clear. In that case the box is not remembered.
    if (wizard.exec() != QDialog::Accepted || !wizard.choice()) return {};
    platform::SettingsTransaction transaction;
    writeStartShowAfterClosing(transaction, wizard.startShow());
    // The remembered box is a convenience: a settings file that cannot be written does not stop
    // the show from being saved.
    (void)app.settings().commit(transaction);
    // The document saves the show under the choice, and the start box is passed along for
    // runSettingsWizard.
    return {doc.finishSettingsWizard(wizard.settings(), *wizard.choice()), wizard.startShow()};
}

// Returns the result unchanged when it tests false or the start box was clear. Otherwise the saved
// show is presented.
platform::Result runSettingsWizard(QWidget* parent, CQuilletDoc& doc, CQuilletApp& app) {
    WizardOutcome outcome = runSettingsWizardFor(parent, doc, app);
    if (!outcome.result || !outcome.startShow) return outcome.result;
    platform::DesktopLauncher launcher;
    return doc.present(launcher, true);
}

} // namespace quillet
