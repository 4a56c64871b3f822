/*
 * Builds and runs the tip-of-the-day dialog: a bulb icon, a bold heading and the tip text on a
 * white framed page, with a row holding the start-up box and the Previous, Next and Close buttons.
 * history_ is given a function that calls tips.nextTip(), and the buttons ask history_ for the
 * next or previous tip, which showTip puts into the label. done hands the box's state and the way
 * the dialog ended to the CTipOfTheDay object on every ending. showTipOfTheDay opens the tips file
 * first and shows no dialog if that fails.
 */
#include "editor/gui/about/TipOfTheDayDialog.h"

#include "editor/app/CQuilletApp.h"
#include "editor/app/CTipOfTheDay.h"
#include "editor/gui/about/DialogTexts.h"
#include "editor/gui/common/MessageBoxPrompter.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyle>

namespace quillet {

TipOfTheDayDialog::TipOfTheDayDialog(CTipOfTheDay& tips, QWidget* parent)
    : QDialog(parent), tips_(tips), history_([&tips] { return tips.nextTip(); }) {
    setWindowTitle(qtext(kTipTitle));

    auto* bulb = new QLabel(this);
    QIcon icon = QIcon::fromTheme(QStringLiteral("dialog-information"));
    // Falls back to the style's information icon when the icon theme has no "dialog-information"
    // icon.
    if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    bulb->setPixmap(icon.pixmap(40, 40));
    auto* heading = new QLabel(qtext(kTipHeading), this);
    QFont bold = heading->font();
    bold.setBold(true);
    // The heading is 1.3 times the label font, e.g. 9 pt becomes 11.7 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    heading->setFont(bold);
    text_ = new QLabel(this);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text, so a tip holding markup characters shows exactly as written in the file.
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setAccessibleName(qtext(kTipText));
    text_->setMinimumSize(360, 110);

    // The tip on a white page beside the bulb, as such tips are shown.
    auto* page = new QFrame(this);
    page->setFrameShape(QFrame::StyledPanel);
    page->setAutoFillBackground(true);
    QPalette white = page->palette();
    // Both the background and the text colour are set, so the text stays readable on the white
    // page under a dark palette.
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    page->setPalette(white);
    auto* pageText = new QVBoxLayout;
    pageText->addWidget(heading);
    pageText->addWidget(text_, 1);
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->addWidget(bulb, 0, Qt::AlignTop);
    pageLayout->addLayout(pageText, 1);

    showAtStartup_ = new QCheckBox(qtext(kTipShowAtStartup), this);
    showAtStartup_->setChecked(tips.showAtStartup());
    previous_ = new QPushButton(qtext(kTipPrevious), this);
    next_ = new QPushButton(qtext(kTipNext), this);
    close_ = new QPushButton(qtext(kDialogClose), this);
    // As the default button, Close also takes Enter, which ends the dialog as accepted.
    close_->setDefault(true);
    connect(previous_, &QPushButton::clicked, this, [this] { showTip(history_.previous()); });
    connect(next_, &QPushButton::clicked, this, [this] { showTip(history_.next()); });
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(showAtStartup_);
    row->addStretch(1);
    row->addWidget(previous_);
    row->addWidget(next_);
    row->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page, 1);
    layout->addLayout(row);
    resize(520, 240);

    // The first tip is fetched here, which also sets Previous's enabled state before the dialog is
    // shown.
    showTip(history_.next());
    close_->setFocus();
}

QString TipOfTheDayDialog::tipText() const {
    return text_->text();
}

void TipOfTheDayDialog::showTip(const std::string& tip) {
    text_->setText(qs(tip));
    // Only Previous depends on the history; Next stays enabled.
    previous_->setEnabled(history_.hasPrevious());
}

void TipOfTheDayDialog::done(int result) {
    // Close, Esc and the window's close button all pass through here, so the box is stored on
    // every ending, while close learns whether the dialog was accepted.
    tips_.setShowAtStartup(showAtStartup_->isChecked());
    tips_.close(result == QDialog::Accepted);
    QDialog::done(result);
}

void showTipOfTheDay(QWidget* parent, CQuilletApp& app) {
    MessageBoxPrompter prompter(parent);
    CTipOfTheDay tips(app.settings(), app.tipsFile());
    // open gets the prompter, so any message about the tips file comes from open itself.
    if (!tips.open(prompter)) return;
    TipOfTheDayDialog dialog(tips, parent);
    dialog.exec();
}

bool tipOfTheDayShowsAtStart(const CQuilletApp& app) {
    // Folder-window mode rules the tip out before the settings are read.
    return !app.folderWindowMode() &&
           CTipOfTheDay::showsAtStart(app.settings(), app.commandLine().showSplash());
}

} // namespace quillet
