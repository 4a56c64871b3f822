// For developers: the settings windows on a show file, drawn into pictures without a display
// (QT_QPA_PLATFORM=offscreen settings-sheet-look SHOW.ini OUT-FOLDER), or shown for a look
// (settings-sheet-look SHOW.ini). Nothing is saved.
#include "editor/app/CQuilletApp.h"
#include "editor/gui/settings/SaveShowDialog.h"
#include "editor/gui/settings/SettingsSheet.h"
#include "editor/gui/settings/SettingsWizard.h"
#include "editor/model/CShowProject.h"
#include "platform/system/Launcher.h"
#include "platform/ui/Prompter.h"

#include <QApplication>
#include <QDir>
#include <iostream>

using namespace quillet;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // A show file is required, and the program exits with code 2 when it is missing.
    if (argc < 2) {
        std::cerr << "usage: settings-sheet-look SHOW.ini [OUT-FOLDER]\n";
        return 2;
    }
    CQuilletApp app(CQuilletApp::runningProgramPath());
    CShowProject show;
    show.bindToFile(argv[1]);
    // A failed load still goes on, with whatever settings the project object holds.
    if (!show.load()) std::cerr << argv[1] << ": not read; the settings of a new show\n";
    platform::ScriptedPrompter prompter;
    platform::DesktopLauncher launcher;
    // The last four context members are left empty.
    SheetContext context{app, prompter, launcher, {}, {}, {}, {}};
    CShowConfigurator sheet(show.settings(), show.showFolder(), context);
    // With no output folder, the sheet runs modally. The exit code is 0 on OK and 1 otherwise.
    if (argc < 3) return sheet.exec() == QDialog::Accepted ? 0 : 1;

    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    sheet.resize(sheet.sizeHint());
    sheet.show();
    // Each page is selected and events are processed so that layout and painting finish before the
    // grab. Files are numbered from 1.
    for (int i = 0; i < kSheetPageCount; ++i) {
        sheet.selectPage(static_cast<SheetPage>(i));
        QApplication::processEvents();
        sheet.grab().save(out + QStringLiteral("/sheet-page-%1.png").arg(i + 1));
    }
    CSettingWizard wizard(show.settings(), show.showFolder(), app, prompter, {});
    wizard.show();
    // The wizard is grabbed on three successive pages, and next moves it on after each grab.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        wizard.grab().save(out + QStringLiteral("/wizard-page-%1.png").arg(i + 1));
        wizard.next();
    }
    // The save dialog is drawn with only its folder filled in.
    SaveShowData data;
    data.folder = show.showFolder();
    CSaveShowDialog save(data, prompter, {});
    save.show();
    QApplication::processEvents();
    save.grab().save(out + QStringLiteral("/save-dialog.png"));
    return 0;
}
