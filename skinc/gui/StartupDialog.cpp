/*
 * Builds the start-up dialog that picks the project folder: a read-only field showing the current
 * candidate, a search button that opens the folder browser, and two buttons that call the caller's
 * tutorial and about hooks. The StartupChoice in choice_ holds both the remembered folder and any
 * folder chosen here. After each search, the field text and Ok's enabled state are both taken from
 * choice_, so they stay in step. The caller reads chosenFolder() after exec() returns Accepted.
 */
#include "skinc/gui/StartupDialog.h"

#include "skinc/gui/DialogParts.h"
#include "skinc/gui/FolderBrowserDialog.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QPushButton>
#include <QStyle>

namespace tessel::gui {

// choice_ starts with the remembered folder and an empty chosen folder, which only search() fills
// in.
StartupDialog::StartupDialog(std::string rememberedFolder, platform::Prompter& prompter,
                             Hooks hooks, QWidget* parent)
    : QDialog(parent), choice_{std::move(rememberedFolder), {}}, prompter_(prompter),
      hooks_(std::move(hooks)) {
    setWindowTitle(uiText(kStartupTitle));
    // The field starts with the remembered folder. After a search it shows choice_.candidate()
    // instead.
    folder_ = new QLineEdit(qs(choice_.remembered), this);
    folder_->setReadOnly(true);
    folder_->setMinimumWidth(360);
    auto* search =
        new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), uiText(kSearchButton), this);
    search->setAccessibleName(uiText(kSearchButton));
    search->setAccessibleDescription(uiText(kSearchDescription));
    auto* tutorial = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton),
                                     uiText(kTutorialButton), this);
    tutorial->setAccessibleDescription(uiText(kReadTutorial));
    auto* info = new QPushButton(style()->standardIcon(QStyle::SP_MessageBoxInformation),
                                 uiText(kLabelInfo), this);
    info->setAccessibleDescription(uiText(kProgramInformation));

    auto* grid = new QGridLayout;
    grid->addWidget(buddyLabel(uiText(kLabelProjectFolder), folder_, this), 0, 0);
    grid->addWidget(folder_, 1, 0);
    grid->addWidget(search, 1, 1);
    grid->addWidget(new QLabel(uiText(kReadTutorial), this), 2, 0, Qt::AlignRight);
    grid->addWidget(tutorial, 2, 1);
    grid->addWidget(new QLabel(uiText(kProgramInformation), this), 3, 0, Qt::AlignRight);
    grid->addWidget(info, 3, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setText(uiText(kOkButton));
    // Ok's first state comes from choice_ alone, so a remembered folder can allow Ok without any
    // search. search() recomputes it.
    ok_->setEnabled(choice_.okEnabled());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrappedText(uiText(kMainHeading), this));
    layout->addWidget(wrappedText(uiText(kSelectFolderFirst), this));
    layout->addLayout(grid);
    layout->addWidget(buttons);
    connect(search, &QPushButton::clicked, this, &StartupDialog::search);
    // Either hook may be an empty std::function, and each is checked before the call, so a caller
    // can leave one out.
    connect(tutorial, &QPushButton::clicked, this, [this] {
        if (hooks_.openTutorial) hooks_.openTutorial();
    });
    connect(info, &QPushButton::clicked, this, [this] {
        if (hooks_.showAbout) hooks_.showAbout();
    });
}

void StartupDialog::search() {
    // The browser opens at the folder picked last, if there is one, else at the remembered folder.
    // A second search therefore resumes where the first ended.
    FolderBrowserDialog browser(choice_.chosen.empty() ? choice_.remembered : choice_.chosen,
                                prompter_, this);
    // Cancelling the browser leaves choice_, the field and Ok as they were.
    if (browser.exec() != QDialog::Accepted) return;
    choice_.chosen = browser.selectedFolder();
    folder_->setText(qs(choice_.candidate()));
    ok_->setEnabled(choice_.okEnabled());
}

} // namespace tessel::gui
