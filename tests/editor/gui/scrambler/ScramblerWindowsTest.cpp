// The scrambler's windows on Qt's offscreen platform: the dialog's controls bound to its data
// and its rules on OK, and both commands from the main window's menu through to the files of
// the folder, with the counts the user is shown.
#include "editor/app/CQuilletApp.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/gui/frame/CMainFrame.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/gui/scrambler/ScramblerCommands.h"
#include "editor/gui/scrambler/ScramblerDialog.h"
#include "editor/res/Strings.h"
#include "platform/ui/Prompter.h"
#include "tests/editor/gui/GuiTests.h"
#include "tests/editor/gui/frame/FrameFixture.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace quillet;
using platform::Answer;
using quillet::frame_tests::Program;
using quillet::frame_tests::qs;

namespace {

QLineEdit* editNamed(QWidget& window, StringId name) {
    for (QLineEdit* edit : window.findChildren<QLineEdit*>())
        if (edit->accessibleName() == qs(text(name))) return edit;
    return nullptr;
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

class ScramblerWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // The dialog opens with its command's direction and the password edit off; the box turns
    // it on; OK with a re-entry that differs keeps it open, with the same secrets it closes.
    void theDialogBindsItsControlsAndKeepsItsRules() {
        Program program;
        (void)program.app.settings().writeString(kSettingsSection, "SCRAMBLE_ACTIVE", "YES");
        platform::ScriptedPrompter prompter;
        ReEntryData reEntered{"wrong-key", "", false};
        bool reEntryHadPassword = false;
        ScramblerDialogHooks hooks;
        hooks.runReEntry = [&](const ReEntryData& initial) {
            reEntryHadPassword = initial.passwordEnabled;
            return std::optional<ReEntryData>(reEntered);
        };
        ScramblerDialogData data = openScramblerDialog(program.app.settings(), kDescrambleCommand);
        data.folder = program.dir.str("pics");
        ScramblerDialog dialog(data, program.app.settings(), prompter, hooks, {});
        auto radios = dialog.findChildren<QRadioButton*>();
        QCOMPARE(radios.size(), 2);
        QVERIFY(radios.at(1)->isChecked()); // 32838: unscramble
        radios.at(0)->setChecked(true);
        QLineEdit* key = editNamed(dialog, kScramblerKeyGroup);
        QLineEdit* password = editNamed(dialog, kScramblerPassword);
        QVERIFY(key && password);
        QCOMPARE(key->echoMode(), QLineEdit::Password);
        QVERIFY(!password->isEnabled());
        dialog.findChild<QCheckBox*>()->setChecked(true);
        QVERIFY(password->isEnabled());
        key->setText("key-12345");
        password->setText("pass-6789");

        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected)); // still open
        QCOMPARE(prompter.events().back().text, std::string(text(kPasswordsDiffer)));
        QVERIFY(reEntryHadPassword);

        reEntered = {"key-12345", "pass-6789", true};
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.data().direction, 0);
        QCOMPARE(dialog.data().key, std::string("key-12345"));
        QCOMPARE(dialog.data().password, std::string("pass-6789"));
        QCOMPARE(program.app.settings().readString(kSettingsSection, "SCRAMBLE_FOLDER", ""),
                 program.dir.str("pics"));
    }

    // Both menu items work from the main window: scrambling writes the scrambled copies,
    // descrambling brings the pictures back byte for byte, each run tells its count.
    void bothCommandsRoundTripAFolderFromTheMenu() {
        Program program({});
        const std::filesystem::path folder = program.dir / "pics";
        testing_support::writeFile(folder / "beach.jpg", std::string("\xFF\xD8\xFF\xE0 beach", 10));
        testing_support::writeFile(folder / "hill.gif", "GIF89a hill");
        CMainFrame frame(program.app);
        platform::ScriptedPrompter prompter;
        frame.setPrompter(&prompter);
        ScramblerWindows windows;
        windows.prompter = &prompter;
        windows.askScrambler = [&](int command) {
            ScramblerDialogData data;
            data.folder = folder.string();
            data.direction = command == kScrambleCommand ? 0 : 1;
            data.key = "secret-key";
            return std::optional<ScramblerDialogData>(data);
        };
        registerScramblerCommands(frame, program.app, {}, windows);
        frame.start();
        QTRY_VERIFY(!frame.view().productionRunning());
        QVERIFY(frame.action(CommandId::ScrambleFolder)->isEnabled());

        frame.runCommand(CommandId::ScrambleFolder);
        QVERIFY(std::filesystem::exists(folder / "beach.XGS"));
        QVERIFY(std::filesystem::exists(folder / "hill.XGS"));
        QCOMPARE(prompter.events().back().text, textWith(kFilesScrambled, "2"));
        QTRY_VERIFY(!frame.view().productionRunning());

        std::filesystem::remove(folder / "beach.jpg");
        std::filesystem::remove(folder / "hill.gif");
        frame.runCommand(CommandId::DescrambleFolder);
        QCOMPARE(prompter.events().back().text, textWith(kFilesDescrambled, "2"));
        // The scrambled file records the picture's type; the copy comes back under it.
        QCOMPARE(readAll(folder / "beach.JPG"), std::string("\xFF\xD8\xFF\xE0 beach", 10));
        QCOMPARE(readAll(folder / "hill.GIF"), std::string("GIF89a hill"));
        QTRY_VERIFY(!frame.view().productionRunning());
        frame.setPrompter(nullptr);
    }
};

QUILLET_GUI_TEST(ScramblerWindowsTest)
#include "ScramblerWindowsTest.moc"
