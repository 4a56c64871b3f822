/*
 * Builds the settings sheet as a tab bar over a stacked widget of five page widgets, all editing
 * the sheet's own SheetPages, and wires it to the program through SheetServices. Changing tabs
 * asks the current page to leave. If it refuses, the tab goes back without running tabChosen
 * again, and a page is opened only the first time it is shown. OK runs the current page's leave
 * check again, then stores the pages into the sheet's copy of the settings. editShowSettings hands
 * that copy to the document, while editSettingsRecord writes it into the caller's record.
 */
#include "editor/gui/settings/SettingsSheet.h"

#include "editor/app/CQuilletApp.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/gui/common/MessageBoxPrompter.h"
#include "editor/gui/settings/SettingsWidgets.h"
#include "editor/gui/settings/TextFontDialog.h"
#include "editor/sheet/SheetOutcome.h"
#include "platform/font/FontCheck.h"
#include "platform/system/Launcher.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

namespace quillet {

// The pages are loaded from the caller's settings, but the dialog keeps its own copy in settings_,
// which only accept() overwrites, so a cancelled sheet leaves the caller's settings as they were.
CShowConfigurator::CShowConfigurator(const ShowSettings& settings, const std::string& projectFolder,
                                     SheetContext& context, QWidget* parent)
    : QDialog(parent), settings_(settings), pages_(loadSheetPages(settings, projectFolder)),
      context_(context) {
    setWindowTitle(qtext(kSheetCaption));
    auto* top = new QVBoxLayout(this);
    tabs_ = new QTabBar(this);
    stack_ = new QStackedWidget(this);
    // The order here must match the SheetPage values and the captions below, because pageWidget,
    // selectPage and currentPage turn a SheetPage directly into an index into this array and into
    // the tab bar.
    widgets_ = {new PlayerWindowPageWidget(pages_.playerWindow, context_, stack_),
                new ShowControlPageWidget(pages_.showControl, context_, stack_),
                new InfoWindowPageWidget(pages_.infoWindow, context_, stack_),
                new SoundPageWidget(pages_.sound, context_, stack_),
                new TransitionPageWidget(pages_.transitions, context_, stack_)};
    const std::array<StringId, kSheetPageCount> captions{
        kPageWnCaption, kCtrlPageCaption, kInfoPageCaption, kSoundPageCaption, kFadePageCaption};
    // Tab i and stack widget i are added together, so a tab index is always the same as its stack
    // index and its widgets_ index.
    for (int i = 0; i < kSheetPageCount; ++i) {
        tabs_->addTab(qtext(captions[static_cast<std::size_t>(i)]));
        stack_->addWidget(widgets_[static_cast<std::size_t>(i)]);
        widgets_[static_cast<std::size_t>(i)]->setAccessibleName(
            qtext(captions[static_cast<std::size_t>(i)]));
    }
    tabs_->setAccessibleName(qtext(kSheetCaption));
    top->addWidget(tabs_);
    top->addWidget(stack_, 1);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(qtext(kButtonOk), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(qtext(kButtonCancel), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(qtext(kButtonHelp), QDialogButtonBox::HelpRole);
    top->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CShowConfigurator::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CShowConfigurator::reject);
    // When the context has no help function, the Help button does nothing.
    connect(help, &QPushButton::clicked, this, [this] {
        if (context_.openHelp) context_.openHelp(kSheetHelpPage);
    });

    // showPage(0) moves current_ from -1 to 0 before currentChanged is connected, so the signal
    // sent when the first tab was added never reaches tabChosen, and tabChosen always sees a real
    // page in current_.
    showPage(0); // the first page is always shown
    connect(tabs_, &QTabBar::currentChanged, this, &CShowConfigurator::tabChosen);
}

CShowConfigurator::~CShowConfigurator() = default;

SheetPageWidget* CShowConfigurator::pageWidget(SheetPage page) const {
    return widgets_[static_cast<std::size_t>(page)];
}

// open() runs only on a page's first visit. Later visits keep whatever the user has edited, and a
// page that is never shown is never opened.
void CShowConfigurator::showPage(int index) {
    const auto at = static_cast<std::size_t>(index);
    if (!opened_[at]) {
        opened_[at] = true;
        widgets_[at]->open();
    }
    stack_->setCurrentIndex(index);
    current_ = index;
}

// The tab bar has already moved when this runs. If the current page refuses to leave, the blocker
// stops the restoring setCurrentIndex from calling tabChosen again. For example, on page 0 with a
// bad field, clicking tab 2 calls leave() on page 0, gets false, and sets the bar back to 0.
void CShowConfigurator::tabChosen(int index) {
    if (index == current_) return;
    if (!widgets_[static_cast<std::size_t>(current_)]->leave()) {
        const QSignalBlocker blocker(tabs_);
        tabs_->setCurrentIndex(current_);
        return;
    }
    showPage(index);
}

// Goes through the tab bar so that the same leave check runs as for a click. current_ changes only
// when the move worked, so comparing it gives the result. Selecting the page already shown returns
// true.
bool CShowConfigurator::selectPage(SheetPage page) {
    tabs_->setCurrentIndex(static_cast<int>(page));
    return current_ == static_cast<int>(page);
}

// Only the visible page is checked here, because every other page the user visited passed its
// leave check when the user left it. On refusal the dialog stays open and nothing is stored.
void CShowConfigurator::accept() {
    if (!widgets_[static_cast<std::size_t>(current_)]->leave()) return;
    storeSheetPages(pages_, settings_);
    QDialog::accept();
}

// ---- The program's services --------------------------------------------------------------------

namespace {

// Returns the entered text on OK, even when it is empty, and nullopt on Cancel or when the dialog
// is closed. The widgets belong to the dialog on the stack and go away with it.
std::optional<std::string> askImagePasswordDialog(QWidget* parent, const std::string& current) {
    QDialog dialog(parent);
    dialog.setWindowTitle(qtext(kPasswordCaption));
    auto* top = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit(&dialog);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(static_cast<int>(kImagePasswordLength));
    edit->setText(qs(current));
    top->addWidget(labelFor(kPasswordLabel, edit, &dialog));
    top->addWidget(edit);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(qtext(kButtonOk), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(qtext(kButtonCancel), QDialogButtonBox::RejectRole);
    top->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return ss(edit->text());
}

// Returns the font dialog's choice only on OK.
std::optional<FontChoice> askFontDialog(QWidget* parent, const InfoWindowPage& page) {
    TextFontDialog dialog(page, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

} // namespace

// Keeps the prompter and launcher at a fixed heap address, so the references SheetContext holds to
// them stay valid. parts_ is declared before context_, so it is built first.
struct SheetServices::Parts {
    explicit Parts(QWidget* parent) : prompter(parent) {}
    MessageBoxPrompter prompter;
    platform::DesktopLauncher launcher;
};

SheetServices::SheetServices(QWidget* parent, CQuilletApp& app)
    : parts_(std::make_unique<Parts>(parent)) {
    // The four function members start empty and are filled in just below.
    context_ = std::make_unique<SheetContext>(
        SheetContext{app, parts_->prompter, parts_->launcher, {}, {}, {}, {}});
    // Captures this to reach the launcher, so the context must not be used after its SheetServices
    // is destroyed. Any error text from opening the page is collected into a local and not shown.
    context_->openHelp = [&app, this](std::string_view page) {
        std::string error;
        parts_->launcher.openDocument(app.helpPagePath(page), &error);
    };
    // Captures the parent pointer, so the password and font dialogs open over the same window as
    // the sheet.
    context_->askImagePassword = [parent](const std::string& current) {
        return askImagePasswordDialog(parent, current);
    };
    context_->askFont = [parent](const InfoWindowPage& page) {
        return askFontDialog(parent, page);
    };
    // Turns the result of the platform's face check for the chosen family, weight and italic into
    // the page's savability value.
    context_->checkFont = [](const FontChoice& choice) {
        return fontSavabilityOf(
            platform::checkFontFace(choice.family, choice.weight, choice.italic));
    };
}

SheetServices::~SheetServices() = default;

// The services and the sheet exist only for this call. On OK, the document gets the sheet's
// settings together with the save-font box.
bool editShowSettings(QWidget* parent, CQuilletDoc& doc, CQuilletApp& app) {
    SheetServices services(parent, app);
    CShowConfigurator sheet(doc.show().settings(), sheetProjectFolder(app, doc), services.context(),
                            parent);
    if (sheet.exec() != QDialog::Accepted) return false;
    acceptSheet(doc, sheet.settings(), sheet.saveFont());
    return true;
}

// The empty project folder is passed on to the pages as is. The record is overwritten only on OK.
bool editSettingsRecord(QWidget* parent, ShowSettings& settings, CQuilletApp& app) {
    SheetServices services(parent, app);
    CShowConfigurator sheet(settings, "", services.context(), parent);
    if (sheet.exec() != QDialog::Accepted) return false;
    settings = sheet.settings();
    return true;
}

} // namespace quillet
