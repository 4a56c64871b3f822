// "Export as Video..." on Qt's offscreen platform: enabled in show mode only, the dialog's
// choices (sizes, rates, the show's own window size, the file following the format, what a
// format lacks), the export behind the progress dialog writing the chosen file, and Cancel of
// the dialog writing nothing.
#include "editor/app/CQuilletApp.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/gui/common/QtText.h"
#include "editor/gui/frame/CMainFrame.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/gui/publish/VideoExportCommands.h"
#include "editor/gui/publish/VideoExportDialog.h"
#include "editor/model/CShowItem.h"
#include "editor/model/CShowProject.h"
#include "editor/res/Strings.h"
#include "platform/ui/Prompter.h"
#include "tests/editor/gui/GuiTests.h"
#include "tests/editor/gui/frame/FrameFixture.h"
#include "tests/editor/publish/WebShowFixtures.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <filesystem>
#include <stdexcept>

using namespace quillet;
using quillet::frame_tests::Program;
namespace fs = std::filesystem;

namespace {

// A saved show of two pictures, one second each, open in show mode.
struct VideoShowProgram {
    // Members are built before this body runs, and in declaration order, so program exists first
    // and show can already be built from program.dir when the pictures are written.
    VideoShowProgram() {
        // The two pictures differ in shape, one wide at 64 x 48 and one tall at 48 x 64.
        publish_test::writeGif(show / "one.gif", 64, 48);
        publish_test::writeGif(show / "two.gif", 48, 64);
        CShowProject project;
        project.bindToFile((show / "show.ini").string());
        project.editSettings([](ShowSettings& s) {
            // Each picture shows for one second, with no fades and no bgsFile, so the export has
            // little to render.
            s.timer = 1;
            s.fadeIn = 0;
            s.fadeOut = 0;
            // The height is odd on purpose: the dialog's window-size choice below expects it to be
            // listed as 500 x 300.
            s.width = 500;
            s.height = 301;
            s.bgsFile.clear();
        });
        for (const char* name : {"one.gif", "two.gif"})
            (void)project.appendEntry(CShowItem((show / name).string(), "", "", 'A', 0, 0));
        // Throwing from the fixture makes a broken setup fail the test at once, before any window
        // opens.
        if (!project.save("032000")) throw std::runtime_error("the show was not saved");
    }
    // The program is started with an empty argument list, so it opens no file of its own.
    Program program{std::initializer_list<const char*>{}};
    fs::path show = program.dir / "show";
};

} // namespace

class VideoExportWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // runDialog is called synchronously from runCommand. It records what the dialog offers into
    // the captured locals, then drives the dialog to the choice that the assertions after
    // runCommand check.
    void theDialogOffersItsChoicesAndTheExportWritesTheFile() {
        VideoShowProgram fixture;
        CMainFrame frame(fixture.program.app);
        platform::ScriptedPrompter prompter;
        frame.setPrompter(&prompter);
        const fs::path out = fixture.show / "chosen.webm";
        QStringList sizes;
        QStringList rates;
        // This starts as true so that a dialog that never ran fails the check that the label is
        // hidden.
        bool missingShown = true;
        QString offered;
        VideoExportWindows windows;
        windows.prompter = &prompter;
        // This stands in for the file chooser: any prompt gets chosen.webm, which Browse then puts
        // in the output edit.
        windows.chooseFile = [&](const std::string&) { return std::optional(out.string()); };
        // Returning false stops the export, so the later check that the file exists fails as well.
        windows.runDialog = [&](VideoExportDialog& dialog) {
            dialog.show();
            for (int i = 0; i < dialog.sizeBox()->count(); ++i)
                sizes << dialog.sizeBox()->itemText(i);
            for (int i = 0; i < dialog.fpsBox()->count(); ++i)
                rates << dialog.fpsBox()->itemText(i);
            offered = dialog.outputEdit()->text();
            missingShown = dialog.missingLabel()->isVisible();
            // The file follows the format: MP4 and back.
            dialog.formatBox()->setCurrentIndex(1);
            const QString asMp4 = dialog.outputEdit()->text();
            dialog.formatBox()->setCurrentIndex(0);
            if (!asMp4.endsWith(QStringLiteral(".mp4"))) return false;
            for (QPushButton* b : dialog.findChildren<QPushButton*>())
                if (b->text() == qtext(kVideoBrowse)) b->click();
            // Index 3 is the fourth entry, the one sized from the show's own 500 x 301 window.
            dialog.sizeBox()->setCurrentIndex(3); // the show's own window size
            dialog.fpsBox()->setCurrentIndex(0);  // 25
            if (!dialog.okButton()->isEnabled()) return false;
            dialog.accept();
            return true;
        };
        registerVideoExportCommands(frame, windows);
        frame.start();
        // With no show open the frame is in browser mode, and the command stays disabled there.
        QVERIFY(!frame.action(CommandId::ExportVideo)->isEnabled()); // browser mode
        QVERIFY(frame.openAtStart((fixture.show / "show.ini").string()));
        // QTRY waits for the show's own production to finish before the command is checked or run.
        QTRY_VERIFY(!frame.view().productionRunning());
        QTRY_VERIFY(frame.action(CommandId::ExportVideo)->isEnabled());
        QCOMPARE(frame.action(CommandId::ExportVideo)->text(), qtext(kMenuExportVideo));

        // The progress dialog's export has completed by the time runCommand returns, so the file
        // checks below need no waiting.
        frame.runCommand(CommandId::ExportVideo);
        QCOMPARE(sizes, (QStringList{QStringLiteral("1280 x 720"), QStringLiteral("1920 x 1080"),
                                     QStringLiteral("3840 x 2160"),
                                     qtextWith(kVideoSizeWindow, {"500", "300"})}));
        QCOMPARE(rates, (QStringList{"25", "30", "60"}));
        // The default output is the show's folder with show.webm as its name.
        QCOMPARE(offered, QString::fromStdString((fixture.show / "show.webm").string()));
        QVERIFY(!missingShown); // WebM is always there
        QVERIFY2(fs::exists(out), "the video was not written");
        QVERIFY(fs::file_size(out) > 0);
        // An empty event list means the export showed no message and asked nothing.
        QVERIFY(prompter.events().empty());
        QTRY_VERIFY(!frame.view().productionRunning());
        // prompter is declared after frame and so is destroyed first. Detaching it here keeps the
        // frame from holding a dangling pointer.
        frame.setPrompter(nullptr);
    }

    // A name typed key by key stays as typed (the extension follows the format only once the
    // edit is left, or when the format changes), and the file's label leads to its edit.
    void aTypedFileNameStaysAsTyped() {
        // Each case gives the text typed, the format chosen, the text expected while the edit
        // still has focus, and the text expected once focus has left.
        struct Case {
            const char* typed;
            int format; // 0 WebM, 1 MP4
            const char* whileTyping;
            const char* afterLeaving;
        };
        // The third case puts a dot in the folder name and .mp4 on the file. With WebM chosen,
        // only the last part is treated as the extension, giving /tmp/v.d/trip.webm.
        for (const Case& c : std::initializer_list<Case>{
                 {"/tmp/videos/trip.webm", 0, "/tmp/videos/trip.webm", "/tmp/videos/trip.webm"},
                 {"/tmp/videos/trip", 0, "/tmp/videos/trip", "/tmp/videos/trip.webm"},
                 {"/tmp/v.d/trip.mp4", 0, "/tmp/v.d/trip.mp4", "/tmp/v.d/trip.webm"},
                 {"/tmp/videos/trip", 1, "/tmp/videos/trip", "/tmp/videos/trip.mp4"},
             }) {
            // The arguments are the window size, 320 x 240, and the default output file.
            VideoExportDialog dialog(nullptr, 320, 240, "/tmp/show.webm");
            dialog.formatBox()->setCurrentIndex(c.format);
            dialog.show();
            dialog.activateWindow();
            // Key clicks and the Tab focus change only behave like typing once the window is
            // active on the offscreen platform.
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            dialog.outputEdit()->setFocus();
            // Select all followed by Backspace empties the edit, so the typed text replaces the
            // default name.
            dialog.outputEdit()->selectAll();
            QTest::keyClick(dialog.outputEdit(), Qt::Key_Backspace);
            QTest::keyClicks(dialog.outputEdit(), QString::fromUtf8(c.typed));
            QCOMPARE(dialog.outputEdit()->text(), QString::fromUtf8(c.whileTyping));
            // OK is checked only when the format is available, because the missing label would
            // disable it otherwise.
            if (dialog.missingLabel()->isHidden()) QVERIFY(dialog.okButton()->isEnabled());
            QTest::keyClick(dialog.outputEdit(), Qt::Key_Tab); // leaves the edit
            QCOMPARE(dialog.outputEdit()->text(), QString::fromUtf8(c.afterLeaving));
            // choice() must report the corrected name, not the text as typed.
            QCOMPARE(dialog.choice().output, std::string(c.afterLeaving));
        }
        // The buddy check uses a fresh dialog. If several labels matched, only the last one would
        // decide the result.
        VideoExportDialog dialog(nullptr, 320, 240, "/tmp/show.webm");
        bool labelled = false;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->text() == qtext(kVideoOutputLabel))
                labelled = label->buddy() == dialog.outputEdit();
        QVERIFY2(labelled, "the output file's label has no buddy and shows its '&'");
    }

    void cancelOfTheDialogWritesNothing() {
        VideoShowProgram fixture;
        CMainFrame frame(fixture.program.app);
        platform::ScriptedPrompter prompter;
        frame.setPrompter(&prompter);
        VideoExportWindows windows;
        windows.prompter = &prompter;
        // Rejecting and returning false makes the command stop before any export starts.
        windows.runDialog = [&](VideoExportDialog& dialog) {
            dialog.reject();
            return false;
        };
        registerVideoExportCommands(frame, windows);
        frame.start();
        QVERIFY(frame.openAtStart((fixture.show / "show.ini").string()));
        QTRY_VERIFY(frame.action(CommandId::ExportVideo)->isEnabled());
        frame.runCommand(CommandId::ExportVideo);
        // show.webm is the default output name, so its absence shows that nothing was written.
        QVERIFY(!fs::exists(fixture.show / "show.webm"));
        QVERIFY(prompter.events().empty());
        QTRY_VERIFY(!frame.view().productionRunning());
        frame.setPrompter(nullptr);
    }
};

QUILLET_GUI_TEST(VideoExportWindowsTest)
#include "VideoExportWindowsTest.moc"
