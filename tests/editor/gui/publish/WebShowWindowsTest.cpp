// The web show assistant on Qt's offscreen platform: "Create Html Web Show..." from the main
// window on a saved show of a few pictures, walked page by page with the messages each page
// gives, the copy with its overwrite question and corrected names, the picture sizes, Finish
// storing the values and the generator's pages opened; and Cancel, which stores nothing.
#include "editor/app/CQuilletApp.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/gui/frame/CMainFrame.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/gui/publish/WebAssistant.h"
#include "editor/gui/publish/WebShowCommands.h"
#include "editor/model/CShowItem.h"
#include "editor/model/CShowProject.h"
#include "editor/publish/WebShowExport.h"
#include "editor/res/Strings.h"
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/JpegWriter.h"
#include "platform/ini/SettingsStore.h"
#include "platform/ui/Prompter.h"
#include "tests/TestPaths.h"
#include "tests/editor/gui/GuiTests.h"
#include "tests/editor/gui/frame/FrameFixture.h"
#include "tests/editor/publish/RecordingLauncher.h"
#include "tests/editor/publish/WebShowFixtures.h"
#include "tests/support/TestFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <filesystem>
#include <stdexcept>

using namespace quillet;
using platform::Answer;
using quillet::frame_tests::Program;
using quillet::frame_tests::qs;
namespace fs = std::filesystem;

namespace {

// A program whose share folder holds the page templates, with a saved show of three GIF
// pictures (and a clip the web show leaves out) open in show mode.
struct ShowProgram {
    // photos: two JPEG photographs after the pictures, a large one and a damaged one.
    explicit ShowProgram(bool photos = false) {
        // The templates are copied into the program's own share folder so the assistant and the
        // generator find them there.
        fs::create_directories(program.dir / "share" / "quillet");
        fs::copy(fs::path(QUILLET_SHARE_DIR) / "quillet" / "web_template",
                 program.dir / "share" / "quillet" / "web_template", fs::copy_options::recursive);
        // This name has a space and an upper-case extension; its copy is expected as
        // beach_day.gif.
        publish_test::writeGif(show / "Beach Day.GIF", 1280, 640);
        publish_test::writeGif(show / "hill.gif", 390, 780);
        // The name is split into two literals so that the hex escape does not take the following d
        // as another hex digit. The corrected copy name expected later, strand_sd_1.gif, has those
        // escaped bytes dropped.
        publish_test::writeGif(show / "Strand S\xC3\xBC"
                                      "d 1.gif",
                               60, 40);
        // The clip has only a four-byte header. It is listed in the show but left out of the web
        // show, which is why every count is 3.
        testing_support::writeFile(show / "clip.avi", "RIFF");
        // The image folder exists from the start, so a file can be planted there before the copy.
        fs::create_directories(web / "image");
        CShowProject project;
        project.bindToFile((show / "show.ini").string());
        // The listing order follows these names: the GIFs in this order, with the photos appended
        // after them.
        std::vector<std::string> names = {"Beach Day.GIF", "clip.avi", "hill.gif",
                                          "Strand S\xC3\xBC"
                                          "d 1.gif"};
        if (photos) {
            // The photo is one solid colour at 1280 x 640, large enough for the resize test to
            // halve.
            if (!platform::writeJpeg(platform::RgbaImage(1280, 640, {200, 120, 40, 255}),
                                     show / "Sea View.JPG"))
                throw std::runtime_error("the photo was not written");
            // This file has a .jpg name but bytes that are not a picture, so it cannot be decoded.
            testing_support::writeFile(show / "damaged.jpg", "not a picture");
            names.insert(names.end(), {"Sea View.JPG", "damaged.jpg"});
        }
        for (const std::string& name : names)
            (void)project.appendEntry(
                CShowItem((show / name).string(), "about " + name, "", 'A', 0, 0));
        if (!project.save("032000")) throw std::runtime_error("the show was not saved");
    }
    Program program{std::initializer_list<const char*>{}};
    fs::path show = program.dir / "show";
    fs::path web = program.dir / "web";
};

// Finish is counted only when it is both visible and enabled; a visible but disabled button does
// not count.
bool finishEnabled(QWizard& wizard) {
    QAbstractButton* finish = wizard.button(QWizard::FinishButton);
    return finish->isVisible() && finish->isEnabled();
}

} // namespace

class WebShowWindowsTest : public QObject {
    Q_OBJECT

    // Every page from the folder to the frame, with what each refuses on the way.
    void walk(WebAssistant& wizard, platform::ScriptedPrompter& prompter, const fs::path& web,
              const fs::path& show) {
        wizard.show();
        QCOMPARE(int(wizard.currentPage()), int(WebAssistantPage::Folder));
        QVERIFY(!finishEnabled(wizard));
        // A folder that does not exist keeps the wizard on the Folder page, and the last message
        // is kWebFolderNotGiven.
        wizard.folderEdit()->setText(qs((web / "missing").string()));
        wizard.next();
        QCOMPARE(int(wizard.currentPage()), int(WebAssistantPage::Folder));
        QCOMPARE(prompter.events().back().text, std::string(text(kWebFolderNotGiven)));
        wizard.folderEdit()->setText(qs(web.string()));
        wizard.next();

        QCOMPARE(int(wizard.currentPage()), int(WebAssistantPage::Copy));
        QVERIFY(!finishEnabled(wizard));
        QVERIFY(wizard.copyModeButton()->isChecked());
        // Going on without copying is refused with kWebImagesNotCopied, and the page stays.
        wizard.next();
        QCOMPARE(int(wizard.currentPage()), int(WebAssistantPage::Copy));
        QCOMPARE(prompter.events().back().text, std::string(text(kWebImagesNotCopied)));
        // The already-located mode disables both the copy button and the name correction, and copy
        // mode enables them again with correction checked.
        wizard.alreadyLocatedButton()->click();
        QVERIFY(!wizard.copyButton()->isEnabled());
        QVERIFY(!wizard.correctNamesBox()->isEnabled());
        wizard.copyModeButton()->click();
        QVERIFY(wizard.copyButton()->isEnabled());
        QVERIFY(wizard.correctNamesBox()->isChecked());
        // hill.gif is in the image folder already: Yes replaces it.
        publish_test::writeGif(web / "image" / "hill.gif", 5, 5);
        // The queued Yes answers the single overwrite question. Afterwards hill.gif holds the
        // show's bytes, proving it was replaced.
        prompter.queue(Answer::Yes);
        wizard.copyButton()->click();
        QCOMPARE(prompter.questionCount(), std::size_t(1));
        // The message reports 3 files copied, the three GIFs; the clip is not copied.
        QCOMPARE(prompter.events().back().text, textWith(kWebFilesCopied, "3"));
        QVERIFY(fs::exists(web / "image" / "beach_day.gif"));
        QVERIFY(fs::exists(web / "image" / "strand_sd_1.gif"));
        QCOMPARE(testing_support::readFile(web / "image" / "hill.gif"),
                 testing_support::readFile(show / "hill.gif"));
        wizard.next();

        QCOMPARE(int(wizard.currentPage()), int(WebAssistantPage::Resize));
        QCOMPARE(wizard.imageList()->count(), 3);
        QCOMPARE(wizard.imageList()->item(0)->text(), QStringLiteral("image/beach_day.gif"));
        // For beach_day.gif the 1280 x 640 picture gets an optimal size of 640 x 320. For
        // hill.gif, 390 wide gives 195, half as well.
        QCOMPARE(wizard.currentWidthEdit()->text(), QStringLiteral("1280"));
        QCOMPARE(wizard.optimalWidthEdit()->text(), QStringLiteral("640"));
        QCOMPARE(wizard.optimalHeightEdit()->text(), QStringLiteral("320"));
        wizard.imageList()->setCurrentRow(1);
        QCOMPARE(wizard.currentHeightEdit()->text(), QStringLiteral("780"));
        QCOMPARE(wizard.optimalWidthEdit()->text(), QStringLiteral("195"));
        // No graphics editor is set in this program's settings, so Edit only shows
        // kNoGraphicsEditor.
        wizard.editButton()->click(); // no graphics editor set
        QCOMPARE(prompter.events().back().text, std::string(text(kNoGraphicsEditor)));
        wizard.next();

        QCOMPARE(int(wizard.currentPage()), int(WebAssistantPage::Home));
        // An empty back link is refused with kWebBackLinkNotGiven.
        wizard.homeEdit()->setText(QString());
        wizard.next();
        QCOMPARE(int(wizard.currentPage()), int(WebAssistantPage::Home));
        QCOMPARE(prompter.events().back().text, std::string(text(kWebBackLinkNotGiven)));
        wizard.homeEdit()->setText(QStringLiteral("../home.htm"));
        wizard.next();

        QCOMPARE(int(wizard.currentPage()), int(WebAssistantPage::Title));
        QVERIFY(!finishEnabled(wizard));
        wizard.titleEdit()->setText(QStringLiteral("Summer"));
        wizard.prologEdit()->setPlainText(QStringLiteral("Our summer"));
        // The first choice from the hook is notes.txt and is refused, leaving the edit empty. The
        // second choice, hill.gif, is taken.
        wizard.titleImageBrowse()->click(); // a text file is no picture
        QCOMPARE(wizard.titleImageEdit()->text(), QString());
        wizard.titleImageBrowse()->click();
        QCOMPARE(wizard.titleImageEdit()->text(), qs((show / "hill.gif").string()));
        wizard.next();

        QCOMPARE(int(wizard.currentPage()), int(WebAssistantPage::Background));
        // Finish becomes available from the Background page onward, and not on the earlier pages
        // checked above.
        QVERIFY(finishEnabled(wizard));
        QVERIFY(!wizard.backgroundImageEdit()->isEnabled());
        // The box enables the image edit. It is clicked twice so the run ends with no background
        // image and only the colour.
        wizard.useBackgroundBox()->click();
        QVERIFY(wizard.backgroundImageEdit()->isEnabled());
        wizard.useBackgroundBox()->click();
        wizard.backgroundColourButton()->click(); // the hook answers 0x302010
        wizard.next();

        QCOMPARE(int(wizard.currentPage()), int(WebAssistantPage::Frame));
        QVERIFY(finishEnabled(wizard));
        // A width of 41 is refused with the range message. result() stays Rejected because the
        // dialog has not closed yet.
        wizard.frameWidthEdit()->setText(QStringLiteral("41"));
        wizard.button(QWizard::FinishButton)->click();
        QCOMPARE(wizard.result(), int(QDialog::Rejected)); // still open
        QCOMPARE(prompter.events().back().text, frameWidthRangeMessage());
        wizard.frameWidthEdit()->setText(QStringLiteral("5"));
        wizard.button(QWizard::FinishButton)->click();
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
    }

private slots:
    void finishStoresTheValuesGeneratesAndOpensTheIndexPage() {
        ShowProgram fixture;
        CMainFrame frame(fixture.program.app);
        platform::ScriptedPrompter prompter;
        frame.setPrompter(&prompter);
        publish_test::RecordingLauncher launcher;
        frame.setLauncher(&launcher);
        // notes.txt exists so that the first image choice points at a real file that is not a
        // picture.
        testing_support::writeFile(fixture.show / "notes.txt", "no picture");
        int imageChoices = 0;
        bool walked = false;
        PublishWindows windows;
        windows.prompter = &prompter;
        windows.launcher = &launcher;
        // The counter makes the first choice notes.txt and every later one hill.gif.
        windows.assistantHooks.chooseImageFile = [&](const std::string&) {
            return std::optional<std::string>(
                (fixture.show / (imageChoices++ == 0 ? "notes.txt" : "hill.gif")).string());
        };
        windows.assistantHooks.chooseColour = [](std::uint32_t) {
            return std::optional<std::uint32_t>(0x302010);
        };
        // A QCOMPARE that fails inside walk returns only from walk, not from the test. walked
        // records the failure so the test can check it after runCommand.
        windows.runAssistant = [&](WebAssistant& wizard) {
            walk(wizard, prompter, fixture.web, fixture.show);
            walked = !QTest::currentTestFailed();
            // Only an accepted wizard leads the command on to store the values, generate the pages
            // and open one.
            return wizard.result() == QDialog::Accepted;
        };
        registerPublishCommands(frame, fixture.program.app, {}, windows);
        frame.start();
        QVERIFY(!frame.action(CommandId::CreateWebShow)->isEnabled()); // browser mode
        QVERIFY(frame.openAtStart((fixture.show / "show.ini").string()));
        QTRY_VERIFY(!frame.view().productionRunning());
        QTRY_VERIFY(frame.action(CommandId::CreateWebShow)->isEnabled());

        frame.runCommand(CommandId::CreateWebShow);
        QVERIFY(walked);
        const fs::path web = fixture.web;
        // Finish stored each page's value in the program's settings under kWebShowSection.
        const platform::SettingsStore& store = fixture.program.app.settings();
        QCOMPARE(store.readString(kWebShowSection, "FOLDER", ""), web.string());
        QCOMPARE(store.readString(kWebShowSection, "HOME", ""), std::string("../home.htm"));
        QCOMPARE(store.readString(kWebShowSection, "SHOWTITLE", ""), std::string("Summer"));
        QCOMPARE(store.readString(kWebShowSection, "TITLEIMAGE", ""),
                 (fixture.show / "hill.gif").string());
        QCOMPARE(store.readInt(kWebShowSection, "FRAMEWIDTH", 0), 5);
        QCOMPARE(store.readInt(kWebShowSection, "BGCOLOR", 0), 0x302010);
        // The prolog text becomes the document's web description.
        QCOMPARE(frame.document().webDescription(), std::string("Our summer"));
        QVERIFY(fs::exists(web / "image" / "beach_day.gif"));
        // Each picture gets a page named after its corrected copy, for example beach_day.htm.
        QVERIFY(fs::exists(web / "beach_day.htm"));
        QVERIFY(fs::exists(web / "strand_sd_1.htm"));
        // Exactly one file was opened: a generated page inside the web folder.
        QCOMPARE(launcher.opened.size(), std::size_t(1));
        QVERIFY(fs::exists(launcher.opened.front()));
        QCOMPARE(fs::path(launcher.opened.front()).parent_path().string(), web.string());
        QTRY_VERIFY(!frame.view().productionRunning());
        // The prompter and launcher are destroyed before frame, so they are detached from it
        // first.
        frame.setPrompter(nullptr);
        frame.setLauncher(nullptr);
    }

    // "Resize copies to the optimal size" writes the large JPEG copy again at 640 x 320 under
    // its name and shows the new size; the GIFs keep theirs, the damaged copy is named in the
    // message and kept; the show's own photo is untouched. Edit with a graphic editor that
    // cannot start says so.
    void resizeWritesTheCopiesAgainAndEditSaysWhenTheEditorFails() {
        // With true, the show also holds the 1280 x 640 photo and the damaged file.
        ShowProgram fixture(true);
        CMainFrame frame(fixture.program.app);
        platform::ScriptedPrompter prompter;
        frame.setPrompter(&prompter);
        publish_test::RecordingLauncher launcher;
        // The launcher's start fails with this error, so Edit has to report it.
        launcher.startError = "Permission denied";
        // An empty file stands in as the graphic editor, and GRAPHICED points at it so Edit tries
        // to start it.
        testing_support::writeFile(fixture.program.dir / "bin" / "painter", "");
        fixture.program.app.settings().writeString(
            kSettingsSection, "GRAPHICED", (fixture.program.dir / "bin" / "painter").string());
        // The photo's bytes are kept so the test can prove resizing touched only the copy.
        const std::string original = testing_support::readFile(fixture.show / "Sea View.JPG");
        PublishWindows windows;
        windows.prompter = &prompter;
        windows.launcher = &launcher;
        QStringList list;
        QString widthBefore, widthAfter, heightAfter;
        std::string report, editMessage;
        windows.runAssistant = [&](WebAssistant& wizard) {
            wizard.show();
            wizard.folderEdit()->setText(qs(fixture.web.string()));
            wizard.next();
            // The image folder is empty here, so the copy asks no question and needs no queued
            // answer.
            wizard.copyButton()->click();
            wizard.next();
            for (int i = 0; i < wizard.imageList()->count(); ++i)
                list << wizard.imageList()->item(i)->text();
            // The row is looked up by name, because the list order is checked only after the run.
            wizard.imageList()->setCurrentRow(int(list.indexOf("image/sea_view.jpg")));
            widthBefore = wizard.currentWidthEdit()->text();
            // Resizing writes the copy again. The current size edits then show its new size, 640 x
            // 320.
            wizard.resizeButton()->click();
            report = prompter.events().back().text;
            widthAfter = wizard.currentWidthEdit()->text();
            heightAfter = wizard.currentHeightEdit()->text();
            wizard.editButton()->click();
            editMessage = prompter.events().back().text;
            // The wizard is rejected, so nothing is generated; only the copy and resize effects
            // remain.
            wizard.reject();
            return false;
        };
        registerPublishCommands(frame, fixture.program.app, {}, windows);
        frame.start();
        QVERIFY(frame.openAtStart((fixture.show / "show.ini").string()));
        QTRY_VERIFY(frame.action(CommandId::CreateWebShow)->isEnabled());
        frame.runCommand(CommandId::CreateWebShow);

        QCOMPARE(list,
                 (QStringList{"image/beach_day.gif", "image/hill.gif", "image/strand_sd_1.gif",
                              "image/sea_view.jpg", "image/damaged.jpg"}));
        QCOMPARE(widthBefore, QStringLiteral("1280"));
        QCOMPARE(widthAfter, QStringLiteral("640"));
        QCOMPARE(heightAfter, QStringLiteral("320"));
        // The report opens with a count of 1: only the large JPEG was resized.
        QVERIFY2(report.starts_with(textWith(kWebAsstResizedCount, "1")), report.c_str());
        for (const std::string& line : {textWith(kWebAsstResizeKept, "image/beach_day.gif"),
                                        textWith(kWebAsstResizeKept, "image/hill.gif")})
            QVERIFY2(report.find(line) != std::string::npos, report.c_str());
        // The damaged file's message is built with an empty second value. Its last two characters
        // are cut, so the match covers only the part up to the file name, whatever follows it in
        // the real report.
        const std::string damaged = textWith(kWebAsstResizeFailed, {"image/damaged.jpg", ""});
        QVERIFY2(report.find(damaged.substr(0, damaged.size() - 2)) != std::string::npos,
                 report.c_str());
        // Decoding the copy confirms the file on disk really is 640 x 320, not just the edits.
        const auto copy = platform::decodeImageFile(fixture.web / "image" / "sea_view.jpg");
        QVERIFY(copy);
        QCOMPARE(copy.decoded->sourceSize, (platform::PixelSize{640, 320}));
        QCOMPARE(testing_support::readFile(fixture.show / "Sea View.JPG"), original);
        // The damaged copy keeps its bytes, so a failed resize leaves it as it was.
        QCOMPARE(testing_support::readFile(fixture.web / "image" / "damaged.jpg"),
                 std::string("not a picture"));
        // The message names the editor's path and the launcher's error text.
        QCOMPARE(editMessage, textWith(kGraphicEditorStartFailed,
                                       {(fixture.program.dir / "bin" / "painter").string(),
                                        "Permission denied"}));
        // Only the one start attempt from Edit was made.
        QCOMPARE(launcher.starts.size(), std::size_t(1));
        QTRY_VERIFY(!frame.view().productionRunning());
        frame.setPrompter(nullptr);
    }

    // Back on the copy page with the other choice rebuilds the copy list, and the size page
    // lists what is there now: in "already located" mode only the files of the same name.
    void theSizePageFollowsANewCopyList() {
        ShowProgram fixture;
        CMainFrame frame(fixture.program.app);
        platform::ScriptedPrompter prompter;
        frame.setPrompter(&prompter);
        publish_test::RecordingLauncher launcher;
        PublishWindows windows;
        windows.prompter = &prompter;
        windows.launcher = &launcher;
        int firstCount = 0;
        QStringList secondList;
        windows.runAssistant = [&](WebAssistant& wizard) {
            wizard.show();
            wizard.folderEdit()->setText(qs(fixture.web.string()));
            wizard.next();
            // The copy writes beach_day.gif, hill.gif and strand_sd_1.gif, so the size page first
            // lists 3 files.
            wizard.copyButton()->click();
            wizard.next();
            firstCount = wizard.imageList()->count();
            wizard.back();
            // After going back, already-located mode lists only copies whose name matches the
            // show's own file name. Only hill.gif matches; the other two were renamed.
            wizard.alreadyLocatedButton()->click();
            wizard.next();
            for (int i = 0; i < wizard.imageList()->count(); ++i)
                secondList << wizard.imageList()->item(i)->text();
            wizard.reject();
            return false;
        };
        registerPublishCommands(frame, fixture.program.app, {}, windows);
        frame.start();
        QVERIFY(frame.openAtStart((fixture.show / "show.ini").string()));
        QTRY_VERIFY(frame.action(CommandId::CreateWebShow)->isEnabled());
        frame.runCommand(CommandId::CreateWebShow);
        QCOMPARE(firstCount, 3);
        QCOMPARE(secondList, QStringList{QStringLiteral("image/hill.gif")});
        QTRY_VERIFY(!frame.view().productionRunning());
        frame.setPrompter(nullptr);
    }

    // Cancel on any page, even after the copy, stores nothing and generates nothing; the
    // description keeps its start.
    void cancelWritesNothing() {
        ShowProgram fixture;
        CMainFrame frame(fixture.program.app);
        platform::ScriptedPrompter prompter;
        frame.setPrompter(&prompter);
        publish_test::RecordingLauncher launcher;
        frame.setLauncher(&launcher);
        PublishWindows windows;
        windows.prompter = &prompter;
        windows.launcher = &launcher;
        windows.runAssistant = [&](WebAssistant& wizard) {
            wizard.show();
            wizard.folderEdit()->setText(qs(fixture.web.string()));
            wizard.next();
            wizard.copyButton()->click();
            wizard.next();
            // This second next moves from the size page to the Home page.
            wizard.next();
            wizard.homeEdit()->setText(QStringLiteral("../changed.htm"));
            wizard.next();
            wizard.titleEdit()->setText(QStringLiteral("Changed"));
            // The changed link and title are made before Cancel, and none of them may be stored.
            wizard.reject();
            return wizard.result() == QDialog::Accepted;
        };
        registerPublishCommands(frame, fixture.program.app, {}, windows);
        frame.start();
        QVERIFY(frame.openAtStart((fixture.show / "show.ini").string()));
        QTRY_VERIFY(!frame.view().productionRunning());
        QTRY_VERIFY(frame.action(CommandId::CreateWebShow)->isEnabled());
        // The description is emptied before the run; afterwards it is expected to read
        // kDefaultShowDescription.
        frame.document().setWebDescription("");

        frame.runCommand(CommandId::CreateWebShow);
        // The copy had already run before Cancel, and its files are not removed.
        QVERIFY(fs::exists(fixture.web / "image" / "hill.gif")); // the copy ran
        const platform::SettingsStore& store = fixture.program.app.settings();
        // None of these settings exists after the run, so Cancel stored nothing.
        for (const char* name : {"FOLDER", "HOME", "SHOWTITLE", "FRAMEWIDTH"})
            QVERIFY2(!store.hasValue(kWebShowSection, name), name);
        // No page was generated for hill.gif, and no file was opened.
        QVERIFY(!fs::exists(fixture.web / "hill.htm"));
        QVERIFY(launcher.opened.empty());
        QCOMPARE(frame.document().webDescription(), std::string(kDefaultShowDescription));
        QTRY_VERIFY(!frame.view().productionRunning());
        frame.setPrompter(nullptr);
        frame.setLauncher(nullptr);
    }
};

QUILLET_GUI_TEST(WebShowWindowsTest)
#include "WebShowWindowsTest.moc"
