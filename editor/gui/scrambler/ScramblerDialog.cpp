/*
 * Builds the scrambler's dialog and the smaller dialog that asks for the key and password again.
 * The constructor lays out the folder, direction, key and password controls from the data it is
 * given. readControls copies the controls back into data_, and both the password toggle and OK
 * depend on that copy. OK passes data_ to scramblerDialogOk, which decides whether the dialog
 * accepts, rejects or stays open. That step asks for re-entry through a hook that defaults to
 * askReEntry.
 */
#include "editor/gui/scrambler/ScramblerDialog.h"

#include "editor/gui/common/QtText.h"
#include "editor/res/Strings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillet {
namespace {

// A secret's edit: masked, so that a secret is never shown in clear on the screen.
QLineEdit* secretEdit(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    edit->setAccessibleName(name);
    return edit;
}

// The visible text is only "?", so the string id supplies the accessible name and tooltip instead.
QPushButton* helpButton(StringId name, QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("?"), parent);
    button->setAccessibleName(qtext(name));
    button->setToolTip(qtext(name));
    // The width is the advance of two question marks plus 16 pixels of padding, which keeps the
    // button narrow whatever the font.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("??")) + 16);
    return button;
}

} // namespace

ScramblerDialog::ScramblerDialog(
    ScramblerDialogData data, platform::SettingsStore& settings, platform::Prompter& prompter,
    ScramblerDialogHooks hooks,
    std::function<std::optional<std::string>(const std::string&)> chooseFolder, QWidget* parent)
    : QDialog(parent), data_(std::move(data)), settings_(settings), prompter_(prompter),
      hooks_(std::move(hooks)) {
    setWindowTitle(qtext(kScramblerCaption));
    // The default re-entry hook captures `this`, so it is valid only while this dialog exists.
    if (!hooks_.runReEntry)
        hooks_.runReEntry = [this](const ReEntryData& initial) {
            return askReEntry(this, initial);
        };
    // The key, password and dialog help buttons all open the same page; when no help hook is set,
    // they do nothing.
    const auto openHelp = [this] {
        if (hooks_.openHelp) hooks_.openHelp(kScrambleHelpPage);
    };

    auto* heading = new QLabel(qtext(kScramblerHeading), this);
    heading->setWordWrap(true);

    folder_ = new QLineEdit(qs(data_.folder), this);
    folder_->setAccessibleName(qtext(kScramblerFolder));
    auto* browse = new QPushButton(qtext(kScramblerBrowse), this);
    // The current text is the chooser's start folder; when no chooser is given or it returns
    // nullopt, the text stays as it was.
    connect(browse, &QPushButton::clicked, this, [this, chooseFolder] {
        if (!chooseFolder) return;
        if (const auto chosen = chooseFolder(folder_->text().toStdString()))
            folder_->setText(qs(*chosen));
    });
    auto* folderRow = new QHBoxLayout;
    auto* folderLabel = new QLabel(qtext(kScramblerFolder), this);
    folderLabel->setBuddy(folder_);
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse);

    auto* scramble = new QRadioButton(qtext(kScramblerScramble), this);
    auto* unscramble = new QRadioButton(qtext(kScramblerUnscramble), this);
    direction_ = new QButtonGroup(this);
    // Ids 0 and 1 match the values of data_.direction, and readControls maps them back.
    direction_->addButton(scramble, 0);
    direction_->addButton(unscramble, 1);
    (data_.direction == 1 ? unscramble : scramble)->setChecked(true);
    auto* directionBox = new QGroupBox(qtext(kScramblerDirection), this);
    auto* directionRow = new QHBoxLayout(directionBox);
    directionRow->addWidget(scramble);
    directionRow->addWidget(unscramble);

    auto* keyBox = new QGroupBox(qtext(kScramblerKeyGroup), this);
    // The key and password edits start empty whatever data_ holds; readControls later overwrites
    // data_.key and data_.password with the typed text.
    key_ = secretEdit(qtext(kScramblerKeyGroup), keyBox);
    auto* keyHelp = helpButton(kScramblerKeyHelp, keyBox);
    connect(keyHelp, &QPushButton::clicked, this, openHelp);
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(key_, 1);
    keyRow->addWidget(new QLabel(qtext(kScramblerAtLeastFive), keyBox));
    keyRow->addWidget(keyHelp);
    auto* keyExplanation = new QLabel(qtext(kScramblerKeyExplanation), keyBox);
    keyExplanation->setWordWrap(true);
    auto* keyLayout = new QVBoxLayout(keyBox);
    keyLayout->addLayout(keyRow);
    keyLayout->addWidget(keyExplanation);

    auto* passwordBox = new QGroupBox(qtext(kScramblerPasswordGroup), this);
    withPassword_ = new QCheckBox(qtext(kScramblerWithPassword), passwordBox);
    withPassword_->setChecked(data_.withPassword);
    password_ = secretEdit(qtext(kScramblerPassword), passwordBox);
    // The transformation and the reader's check use no more than 16 characters.
    password_->setMaxLength(16);
    auto* passwordHelp = helpButton(kScramblerPasswordHelp, passwordBox);
    connect(passwordHelp, &QPushButton::clicked, this, openHelp);
    auto* passwordRow = new QHBoxLayout;
    auto* passwordLabel = new QLabel(qtext(kScramblerPassword), passwordBox);
    passwordLabel->setBuddy(password_);
    passwordRow->addWidget(passwordLabel);
    passwordRow->addWidget(password_, 1);
    passwordRow->addWidget(new QLabel(qtext(kScramblerAtLeastFive), passwordBox));
    passwordRow->addWidget(passwordHelp);
    auto* passwordExplanation = new QLabel(qtext(kScramblerPasswordExplanation), passwordBox);
    passwordExplanation->setWordWrap(true);
    auto* passwordLayout = new QVBoxLayout(passwordBox);
    passwordLayout->addWidget(withPassword_);
    passwordLayout->addLayout(passwordRow);
    passwordLayout->addWidget(passwordExplanation);
    // Toggling re-reads every control, because passwordEditEnabled decides from the whole data and
    // not from the box alone.
    connect(withPassword_, &QCheckBox::toggled, this, &ScramblerDialog::passwordBoxToggled);
    // The initial enabled state follows the data the dialog was opened with.
    password_->setEnabled(passwordEditEnabled(data_));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* help = buttons->addButton(qtext(kScramblerHelp), QDialogButtonBox::HelpRole);
    connect(help, &QPushButton::clicked, this, openHelp);
    // QDialog::accept is virtual, so this connection reaches the override below, and OK always
    // runs the checks first.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(folderRow);
    layout->addWidget(directionBox);
    layout->addWidget(keyBox);
    layout->addWidget(passwordBox);
    layout->addWidget(buttons);
    // The width is fixed at 560 pixels and the height comes from the layout's hint.
    resize(560, sizeHint().height());
}

void ScramblerDialog::readControls() {
    data_.folder = folder_->text().toStdString();
    // Any id other than 1, including -1 when no button is checked, is stored as direction 0.
    data_.direction = direction_->checkedId() == 1 ? 1 : 0;
    data_.key = key_->text().toStdString();
    data_.withPassword = withPassword_->isChecked();
    data_.password = password_->text().toStdString();
}

void ScramblerDialog::passwordBoxToggled() {
    readControls();
    password_->setEnabled(passwordEditEnabled(data_));
}

void ScramblerDialog::accept() {
    readControls();
    // Cancel can come out of OK itself and then closes the dialog as rejected. StayOpen keeps the
    // dialog up, with data_ already holding the typed values.
    switch (scramblerDialogOk(data_, settings_, prompter_, hooks_)) {
    case DialogOutcome::Ok:
        QDialog::accept();
        break;
    case DialogOutcome::Cancel:
        QDialog::reject();
        break;
    case DialogOutcome::StayOpen:
        break;
    }
}

// Returns a copy of `initial` in which only the key and password are replaced by what was typed;
// nullopt on Cancel.
std::optional<ReEntryData> askReEntry(QWidget* parent, const ReEntryData& initial) {
    QDialog dialog(parent);
    dialog.setWindowTitle(qtext(kReEntryCaption));
    auto* key = secretEdit(qtext(kScramblerKeyGroup), &dialog);
    key->setText(qs(initial.key));
    auto* password = secretEdit(qtext(kScramblerPassword), &dialog);
    password->setText(qs(initial.password));
    // This uses the same 16-character limit as the main dialog's password edit.
    password->setMaxLength(16);
    // A disabled password edit still holds the initial text, and that text is copied back into the
    // result unchanged.
    password->setEnabled(initial.passwordEnabled);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(new QLabel(qtext(kReEntryHeading), &dialog));
    layout->addRow(qtext(kScramblerKeyGroup), key);
    layout->addRow(qtext(kScramblerPassword), password);
    layout->addRow(buttons);
    // The dialog and its child edits live on this stack frame, so their texts are read before the
    // function returns.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    ReEntryData entered = initial;
    entered.key = key->text().toStdString();
    entered.password = password->text().toStdString();
    return entered;
}

} // namespace quillet
