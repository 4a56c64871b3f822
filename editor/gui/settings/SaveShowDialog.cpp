/*
 * Shows a save-show dialog with the show folder, a file name field, the shows already in that
 * folder and two option boxes with help buttons. Choosing a name in the list copies it into the
 * name field, and a double click also tries to accept. accept stores the controls and asks
 * confirmShowName, and the dialog closes only when that returns a choice. askSaveShow sets up the
 * dialog with a message-box prompter and opens help pages as documents through a desktop launcher.
 * It returns the choice, or nullopt on Cancel.
 */
#include "editor/gui/settings/SaveShowDialog.h"

#include "editor/app/CQuilletApp.h"
#include "editor/gui/common/MessageBoxPrompter.h"
#include "editor/gui/settings/SettingsWidgets.h"
#include "platform/system/Launcher.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace quillet {

CSaveShowDialog::CSaveShowDialog(const SaveShowData& data, platform::Prompter& prompter,
                                 std::function<void(std::string_view)> openHelp, QWidget* parent)
    : QDialog(parent), data_(data), prompter_(prompter) {
    setWindowTitle(qtext(kSaveShowCaption));
    auto* grid = new QGridLayout(this);
    auto* folder = new QLabel(qs(data.folder), this);
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addFieldRow(grid, 0, kSaveShowFolder, folder, this, 2);
    name_ = new QLineEdit(qs(data.name), this);
    addFieldRow(grid, 1, kSaveShowFileName, name_, this, 2);
    list_ = new QListWidget(this);
    list_->setAccessibleName(qtext(kSaveShowList));
    // The list is filled once, at construction, so shows added to the folder later do not appear.
    for (const std::string& show : showNamesInFolder(data.folder))
        list_->addItem(qs(show));
    grid->addWidget(list_, 2, 0, 1, 3);
    userSettings_ = new QCheckBox(qtext(kWizardUserSettings), this);
    userSettings_->setChecked(data.userSettings);
    auto* userHelp = questionButton(kWizardHelpUserSettings, this);
    grid->addWidget(userSettings_, 3, 0, 1, 2);
    grid->addWidget(userHelp, 3, 2);
    cdShow_ = new QCheckBox(qtext(kWizardCdShow), this);
    cdShow_->setChecked(data.cdShow);
    auto* cdHelp = questionButton(kWizardHelpCd, this);
    grid->addWidget(cdShow_, 4, 0, 1, 2);
    grid->addWidget(cdHelp, 4, 2);

    auto* buttons = new QDialogButtonBox(this);
    // Save is the default button, so Enter also goes through the overridden accept.
    buttons->addButton(qtext(kButtonSave), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(qtext(kButtonCancel), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(qtext(kButtonHelp), QDialogButtonBox::HelpRole);
    grid->addWidget(buttons, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    // accepted goes to the overridden accept, so Save only closes the dialog when confirmShowName
    // returns a choice.
    connect(buttons, &QDialogButtonBox::accepted, this, &CSaveShowDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSaveShowDialog::reject);
    // Each change of the list selection overwrites whatever the user has typed in the name field.
    connect(list_, &QListWidget::currentTextChanged, name_, &QLineEdit::setText);
    // The name is set before accept reads it. If confirmShowName refuses, the dialog stays open
    // with that name.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        name_->setText(item->text());
        accept();
    });
    // Builds one slot for each help page. With an empty openHelp, the help buttons do nothing.
    auto helpOn = [openHelp](std::string_view page) {
        return [openHelp, page] {
            if (openHelp) openHelp(page);
        };
    };
    connect(help, &QPushButton::clicked, this, helpOn(kCreateShowHelpPage));
    connect(userHelp, &QPushButton::clicked, this, helpOn(kUserSettingsHelpPage));
    connect(cdHelp, &QPushButton::clicked, this, helpOn(kAutoplayCdHelpPage));
}

void CSaveShowDialog::accept() {
    data_.name = ss(name_->text());
    data_.userSettings = userSettings_->isChecked();
    data_.cdShow = cdShow_->isChecked();
    // choice_ keeps the result for choice(), and an empty result keeps the dialog open.
    choice_ = confirmShowName(data_, prompter_);
    if (choice_) QDialog::accept();
}

std::optional<SaveAsChoice> askSaveShow(QWidget* parent, CQuilletApp& app,
                                        const std::string& folder) {
    MessageBoxPrompter prompter(parent);
    platform::DesktopLauncher launcher;
    SaveShowData data;
    data.folder = folder;
    CSaveShowDialog dialog(
        data, prompter,
        [&](std::string_view page) {
            std::string error;
            launcher.openDocument(app.helpPagePath(page), &error);
        },
        parent);
    // Cancel returns nullopt. Otherwise the choice was set by accept, because Accepted is only
    // reached through it.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

} // namespace quillet
