/*
 * Builds the show-control page of the settings sheet and moves data between its controls and a
 * ShowControlPage struct. open() prepares the struct and writes it into the controls. readControls
 * copies the controls back, except the seconds, which leave() passes as text to
 * leaveShowControlPage. The splash file is checked when its field loses focus and after Browse.
 * checking_ stops a new check from starting while another one is showing a question. The image
 * password itself never appears in the page; a label only says whether one is set.
 */
#include "editor/files/ImageTypes.h"
#include "editor/gui/settings/SettingsWidgets.h"
#include "editor/gui/settings/SheetPageWidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>

namespace quillet {

ShowControlPageWidget::ShowControlPageWidget(ShowControlPage& page, SheetContext& context,
                                             QWidget* parent)
    : SheetPageWidget(parent), page_(page), context_(context) {
    auto* top = new QVBoxLayout(this);

    auto* timerBox = new QGroupBox(qtext(kCtrlPageTimerGroup), this);
    auto* timerLayout = new QGridLayout(timerBox);
    timer_ = new QCheckBox(qtext(kCtrlPageTimer), timerBox);
    seconds_ = new QLineEdit(timerBox);
    seconds_->setMaximumWidth(60);
    timerLayout->addWidget(timer_, 0, 0);
    timerLayout->addWidget(labelFor(kCtrlPageSeconds, seconds_, timerBox), 0, 1);
    timerLayout->addWidget(seconds_, 0, 2);
    timerLayout->addWidget(new QLabel(qtext(kCtrlPageSecondsHint), timerBox), 0, 3);
    autoExit_ = new QCheckBox(qtext(kCtrlPageAutoExit), timerBox);
    timerLayout->addWidget(autoExit_, 1, 0, 1, 4);
    top->addWidget(timerBox);

    auto* titleRow = new QHBoxLayout;
    title_ = new QLineEdit(this);
    titleRow->addWidget(labelFor(kCtrlPageTitle, title_, this));
    titleRow->addWidget(title_);
    top->addLayout(titleRow);

    repeat_ = new QCheckBox(qtext(kCtrlPageRepeat), this);
    autoClose_ = new QCheckBox(qtext(kCtrlPageAutoClose), this);
    showErrors_ = new QCheckBox(qtext(kCtrlPageShowErrors), this);
    contextMenu_ = new QCheckBox(qtext(kCtrlPageContextMenu), this);
    // The box stays hidden and disabled but is still written and read, so the struct's
    // context-menu value passes through the page unchanged.
    contextMenu_->hide(); // carried through, not offered
    contextMenu_->setEnabled(false);
    for (QCheckBox* box : {repeat_, autoClose_, showErrors_})
        top->addWidget(box);

    auto* pathRow = new QHBoxLayout;
    showPath_ = new QCheckBox(qtext(kCtrlPageShowPath), this);
    pathRow->addWidget(showPath_);
    // The ids 0 to 2 are the fileNameForm values themselves.
    nameForm_ = new QButtonGroup(this);
    const std::array<StringId, 3> forms{kCtrlPageName, kCtrlPageNameExt, kCtrlPagePathNameExt};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(qtext(forms[static_cast<std::size_t>(i)]), this);
        nameForm_->addButton(radio, i);
        pathRow->addWidget(radio);
    }
    top->addLayout(pathRow);

    printScreen_ = new QCheckBox(qtext(kCtrlPagePrintScreen), this);
    top->addWidget(printScreen_);
    auto* note = new QLabel(qtext(kCtrlPagePrintNote), this);
    note->setWordWrap(true);
    top->addWidget(note);

    auto* passwordRow = new QHBoxLayout;
    auto* password = new QPushButton(qtext(kCtrlPagePassword), this);
    passwordState_ = new QLabel(this);
    passwordRow->addWidget(password);
    passwordRow->addWidget(passwordState_, 1);
    top->addLayout(passwordRow);

    ownSplash_ = new QCheckBox(qtext(kCtrlPageOwnSplash), this);
    top->addWidget(ownSplash_);
    auto* splashRow = new QHBoxLayout;
    splash_ = new QLineEdit(this);
    splash_->setAccessibleName(qtext(kCtrlPageSplashFile));
    browse_ = new QPushButton(qtext(kCtrlPageBrowse), this);
    browse_->setAccessibleDescription(qtext(kCtrlPageSplashFile));
    splashRow->addWidget(splash_);
    splashRow->addWidget(browse_);
    top->addLayout(splashRow);
    top->addStretch();

    // Needed so that eventFilter sees the splash field losing focus and can check the file.
    splash_->installEventFilter(this);
    connect(timer_, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    connect(ownSplash_, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    connect(showPath_, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    connect(browse_, &QPushButton::clicked, this, [this] { browseSplash(); });
    connect(password, &QPushButton::clicked, this, [this] { askPassword(); });
}

void ShowControlPageWidget::open() {
    openShowControlPage(page_);
    writeControls();
}

void ShowControlPageWidget::writeControls() {
    timer_->setChecked(page_.timerOn);
    // The seconds shown come from showControlFields, not from a raw page member. leave() parses
    // the text back.
    seconds_->setText(qs(showControlFields(page_).seconds));
    title_->setText(qs(page_.title));
    repeat_->setChecked(page_.repeat);
    autoExit_->setChecked(page_.autoExit);
    autoClose_->setChecked(page_.autoClose);
    showErrors_->setChecked(page_.showErrors);
    showPath_->setChecked(page_.showPath);
    // A fileNameForm outside 0 to 2 has no button, so no radio is checked and the stored value is
    // kept.
    if (QAbstractButton* form = nameForm_->button(page_.fileNameForm)) form->setChecked(true);
    printScreen_->setChecked(page_.printScreenOff);
    ownSplash_->setChecked(page_.ownSplash);
    splash_->setText(qs(page_.splashFile));
    contextMenu_->setChecked(page_.contextMenu);
    passwordState_->setText(
        qtext(page_.imagePassword.empty() ? kImagePasswordNotSet : kImagePasswordSet));
    updateEnabling();
}

// Everything but the seconds, which are read by the leave check.
void ShowControlPageWidget::readControls() {
    page_.timerOn = timer_->isChecked();
    page_.title = ss(title_->text());
    page_.repeat = repeat_->isChecked();
    page_.autoExit = autoExit_->isChecked();
    page_.autoClose = autoClose_->isChecked();
    page_.showErrors = showErrors_->isChecked();
    page_.showPath = showPath_->isChecked();
    // checkedId is -1 while no radio is checked, and then the stored form is left as it was.
    if (nameForm_->checkedId() >= 0) page_.fileNameForm = nameForm_->checkedId();
    page_.printScreenOff = printScreen_->isChecked();
    page_.ownSplash = ownSplash_->isChecked();
    page_.splashFile = ss(splash_->text());
    page_.contextMenu = contextMenu_->isChecked();
}

// The seconds field follows the timer box, the splash field and Browse follow the own-splash box,
// and the three name forms follow the show-path box.
void ShowControlPageWidget::updateEnabling() {
    seconds_->setEnabled(timer_->isChecked());
    splash_->setEnabled(ownSplash_->isChecked());
    browse_->setEnabled(ownSplash_->isChecked());
    for (QAbstractButton* form : nameForm_->buttons())
        form->setEnabled(showPath_->isChecked());
}

// checkSplashFile may change page_.splashFile, so the field is rewritten afterwards. If the check
// shows a question, focus moves and may send another FocusOut; checking_ turns that nested call
// into nothing.
void ShowControlPageWidget::checkSplash() {
    if (checking_) return;
    checking_ = true;
    page_.splashFile = ss(splash_->text());
    checkSplashFile(page_, context_.app, context_.prompter);
    splash_->setText(qs(page_.splashFile));
    checking_ = false;
}

bool ShowControlPageWidget::eventFilter(QObject* watched, QEvent* event) {
    // The base filter's result is returned, so the focus event still reaches the field.
    if (watched == splash_ && event->type() == QEvent::FocusOut) checkSplash();
    return SheetPageWidget::eventFilter(watched, event);
}

// The controls are read first so that the leave check sees the current splash file. A leave
// request during a running splash check is refused. Because the leave check may rewrite the splash
// file, the field is updated before any refusal puts the focus on the seconds.
bool ShowControlPageWidget::leave() {
    readControls();
    if (checking_) return false;
    checking_ = true;
    const auto refusal =
        leaveShowControlPage(page_, {ss(seconds_->text())}, context_.app, context_.prompter);
    splash_->setText(qs(page_.splashFile));
    checking_ = false;
    if (refusal) return refuse(*refusal, {seconds_}, context_.prompter);
    return true;
}

// The file dialog opens in the project folder. Cancel, or a file that is not an accepted image
// type, is ignored without a message.
void ShowControlPageWidget::browseSplash() {
    const QString folder = qs(page_.projectFolder);
    const QString chosen = QFileDialog::getOpenFileName(this, qtext(kCtrlPageFileToLoad), folder,
                                                        qtext(kSplashImageFilter));
    if (chosen.isEmpty() || !isAcceptedImageFile(ss(chosen))) return;
    splash_->setText(chosen);
    checkSplash();
}

// Without a password dialog, or on its Cancel, nothing changes. After OK, the label shows the
// state that setImagePassword left.
void ShowControlPageWidget::askPassword() {
    if (!context_.askImagePassword) return;
    if (auto entered = context_.askImagePassword(page_.imagePassword)) {
        setImagePassword(page_, *entered);
        passwordState_->setText(
            qtext(page_.imagePassword.empty() ? kImagePasswordNotSet : kImagePasswordSet));
    }
}

} // namespace quillet
