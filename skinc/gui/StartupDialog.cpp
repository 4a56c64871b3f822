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

StartupDialog::StartupDialog(std::string rememberedFolder, platform::Prompter& prompter,
                             Hooks hooks, QWidget* parent)
    : QDialog(parent), remembered_(std::move(rememberedFolder)), prompter_(prompter),
      hooks_(std::move(hooks)) {
    setWindowTitle(tr("Create / Select Project"));
    folder_ = new QLineEdit(qs(remembered_), this);
    folder_->setReadOnly(true);
    folder_->setMinimumWidth(360);
    auto* search =
        new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), tr("Suchen..."), this);
    search->setAccessibleName(tr("Suchen..."));
    search->setAccessibleDescription(tr("Choose or create the project folder"));
    auto* tutorial =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), tr("Anleitung"), this);
    tutorial->setAccessibleDescription(tr("Read Tutorial"));
    auto* info =
        new QPushButton(style()->standardIcon(QStyle::SP_MessageBoxInformation), tr("Info"), this);
    info->setAccessibleDescription(tr("Program Information"));

    auto* grid = new QGridLayout;
    grid->addWidget(buddyLabel(tr("Project Folder"), folder_, this), 0, 0);
    grid->addWidget(folder_, 1, 0);
    grid->addWidget(search, 1, 1);
    grid->addWidget(new QLabel(tr("Read Tutorial"), this), 2, 0, Qt::AlignRight);
    grid->addWidget(tutorial, 2, 1);
    grid->addWidget(new QLabel(tr("Program Information"), this), 3, 0, Qt::AlignRight);
    grid->addWidget(info, 3, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setText(tr("Ok"));
    ok_->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrappedText(tr("The Orvane Skin Compiler makes it possible to design your "
                                     "own user interface for the Orvane."),
                                  this));
    layout->addWidget(wrappedText(tr("The project folder in which the project will be created must "
                                     "be selected or created first."),
                                  this));
    layout->addLayout(grid);
    layout->addWidget(buttons);
    connect(search, &QPushButton::clicked, this, &StartupDialog::search);
    connect(tutorial, &QPushButton::clicked, this, [this] {
        if (hooks_.openTutorial) hooks_.openTutorial();
    });
    connect(info, &QPushButton::clicked, this, [this] {
        if (hooks_.showAbout) hooks_.showAbout();
    });
}

void StartupDialog::search() {
    FolderBrowserDialog browser(chosen_.empty() ? remembered_ : chosen_, prompter_, this);
    if (browser.exec() != QDialog::Accepted) return;
    chosen_ = browser.selectedFolder();
    folder_->setText(qs(chosen_));
    ok_->setEnabled(!chosen_.empty());
}

} // namespace tessel::gui
