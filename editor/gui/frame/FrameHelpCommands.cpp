// The main window's help: the help pages of the Help menu and the help assistant, which offers
// the topics of the mode after a while without the pointer moving over the grid.
#include "editor/gui/frame/CMainFrame.h"

#include "editor/app/CQuilletApp.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/gui/dialogs/HelpAssistantDialog.h"

namespace quillet {
namespace {

constexpr std::string_view kHelpAssistantValue = "Help-Assistant";

} // namespace

void CMainFrame::registerHelpCommands() {
    using enum CommandId;
    if (services_.openHelpPage) {
        commands_.handle(Tutorial, [this] { openHelpPage(QStringLiteral("index.htm")); });
        commands_.handle(StepByStepTutorial,
                         [this] { openHelpPage(QStringLiteral("stepbystep_tutorial.htm")); });
    }
    commands_.handle(HelpAssistantAutoStart, [this] { toggleHelpAssistantAutoStart(); });
    commands_.handle(ToggleHelpAssistant, [this] { toggleHelpAssistant(); });
}

void CMainFrame::openHelpPage(const QString& page) {
    if (services_.openHelpPage) services_.openHelpPage(this, page);
}

void CMainFrame::openHelpAssistant() {
    if (helpAssistant_ || app_.folderWindowMode()) return;
    auto* dialog = new CHelpAssistantDlg(helpTopics(app_.showMode()), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &CHelpAssistantDlg::topicChosen, this, &CMainFrame::openHelpPage);
    connect(dialog, &CHelpAssistantDlg::dismissed, this, [this](bool deactivate) {
        if (deactivate) {
            assistant_.autoStart = false;
            (void)app_.settings().writeInt(kSettingsSection, kHelpAssistantValue, 0);
        }
        closeHelpAssistant();
        assistant_.dismissed = true;
        updateCommands();
    });
    helpAssistant_ = dialog;
    assistant_.open = true;
    dialog->show();
}

void CMainFrame::closeHelpAssistant() {
    // The window deletes itself once closed; from now on it counts as gone. A close by the
    // program is no dismissal by the user, so the window's notices are cut first.
    const QPointer<CHelpAssistantDlg> dialog = helpAssistant_;
    helpAssistant_ = nullptr;
    assistant_.open = false;
    if (dialog) {
        dialog->disconnect(this);
        dialog->close();
    }
}

CHelpAssistantDlg* CMainFrame::helpAssistant() const {
    return helpAssistant_.data();
}

void CMainFrame::resetHelpAssistant() {
    closeHelpAssistant();
    assistant_.dismissed = false;
}

void CMainFrame::offerHelpAssistant() {
    assistant_.open = static_cast<bool>(helpAssistant_);
    if (shouldOfferHelpAssistant(assistant_, app_.folderWindowMode())) openHelpAssistant();
}

void CMainFrame::toggleHelpAssistant() {
    if (helpAssistant_)
        closeHelpAssistant();
    else
        openHelpAssistant();
}

void CMainFrame::toggleHelpAssistantAutoStart() {
    assistant_.autoStart = !assistant_.autoStart;
    (void)app_.settings().writeInt(kSettingsSection, kHelpAssistantValue,
                                   assistant_.autoStart ? 1 : 0);
    if (assistant_.autoStart)
        openHelpAssistant();
    else
        closeHelpAssistant();
}

} // namespace quillet
