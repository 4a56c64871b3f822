// The browser's image file commands from the main window on Qt's offscreen platform, on a
// temporary folder with the trash in the test's own data folder: each command through its
// menu entry, checked on disk and in the grid.
#include "editor/gui/browser/ImageFileCommands.h"
#include "editor/app/CQuilletApp.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/gui/frame/CMainFrame.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/res/Strings.h"
#include "editor/views/CThumbList.h"
#include "platform/file/Trash.h"
#include "platform/imaging/PngWriter.h"
#include "platform/system/Launcher.h"
#include "platform/ui/Prompter.h"
#include "tests/editor/gui/GuiTests.h"
#include "tests/editor/gui/frame/FrameFixture.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>
#include <filesystem>

using namespace quillet;
using platform::Answer;
using quillet::frame_tests::Program;
using testing_support::readFile;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// Stands in for the desktop launcher: each call is only recorded, and `works` decides whether it
// reports success, writing "refused" into `error` on failure when a pointer is given.
class RecordingLauncher : public platform::Launcher {
public:
    // Program and arguments go into one flat list, so a test compares {program, arg1, ...} as a
    // single vector; the third parameter is ignored.
    bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string&, std::string* error) override {
        started.push_back(program);
        started.insert(started.end(), arguments.begin(), arguments.end());
        if (!works && error) *error = "refused";
        return works;
    }
    bool openDocument(const std::string& target, std::string* error) override {
        opened.push_back(target);
        if (!works && error) *error = "refused";
        return works;
    }
    std::vector<std::string> started;
    std::vector<std::string> opened;
    // Set to false to make both calls fail; the edit test then expects "refused" inside the
    // kEditorNotStarted message.
    bool works = true;
};

// The main window on the pictures, with scripted dialogs.
struct Browser {
    // Every dialog hook is a lambda over `this` that returns the matching field when the command
    // runs, so a test can change `newName`, `folder` and the others after construction. The
    // commands are registered before `frame.start()`, and the constructor waits until the grid's
    // production has stopped, so `indexOf` and `names` see the filled list.
    explicit Browser(Program& program) : program(program), frame(program.app) {
        frame.setPrompter(&prompter);
        windows.prompter = &prompter;
        windows.launcher = &launcher;
        windows.askNewBareName = [this](const std::string&) { return newName; };
        // Records the prefix offered to the user, so the prefix test can check it was derived from
        // the selection ("Paris" from Paris_1.jpg).
        windows.askPrefix = [this](const std::string& current) {
            shownPrefix = current;
            return prefix;
        };
        windows.chooseFolder = [this](const std::string&) { return folder; };
        windows.showInformation = [this](const ImageInformation& info) { shown = info; };
        windows.askRecycleFolder = [this](const std::string&) { return recycleFolder; };
        registerImageFileCommands(frame, program.app, windows);
        frame.start();
        QTRY_VERIFY(!frame.view().productionRunning());
    }
    // `prompter` is declared after `frame`, so it is destroyed first; clearing the pointer keeps
    // the frame from holding a dangling prompter while it is destroyed.
    ~Browser() { frame.setPrompter(nullptr); }

    // Linear search comparing full paths under `pics/`, so the name must match exactly, case
    // included; returns -1 when no item has that path.
    int indexOf(const std::string& name) {
        const CThumbList& list = frame.view().list();
        for (std::size_t i = 0; i < list.count(); ++i)
            if (list.item(i)->path == program.dir.str("pics/" + name)) return static_cast<int>(i);
        return -1;
    }
    // The first name is passed with false and the rest with true, so the first replaces the
    // current selection and the others are added to it.
    void select(std::initializer_list<const char*> names) {
        bool first = true;
        for (const char* name : names) {
            frame.view().selectItem(indexOf(name), !first);
            first = false;
        }
    }
    // Returns bare file names sorted by byte value, so comparisons ignore the grid's order and
    // capitals sort first, e.g. "Beach.jpg" before "b.jpg".
    std::vector<std::string> names() {
        std::vector<std::string> found;
        for (const std::string& path : frame.view().list().paths())
            found.push_back(fs::path(path).filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    // Must outlive the Browser; `frame` is built on `program.app` in the initializer list.
    Program& program;
    CMainFrame frame;
    platform::ScriptedPrompter prompter;
    RecordingLauncher launcher;
    ImageFileWindows windows;
    // Each optional is what the matching dialog hook returns on its next call.
    std::optional<std::string> newName;
    std::optional<PrefixChoice> prefix;
    std::string shownPrefix;
    std::optional<std::string> folder;
    std::optional<std::string> recycleFolder;
    ImageInformation shown;
};

} // namespace

class ImageFileCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // With nothing selected, only the two settings commands are enabled. One selected file enables
    // both groups. A second selected file disables just the single-file group.
    void theCommandsFollowTheSelectionInBrowserMode() {
        Program program;
        Browser browser(program);
        using enum CommandId;
        const CommandId single[] = {EditImage, RenameImage, UpdateImage, ImageInformation};
        const CommandId many[] = {CopyImage, MoveImage, DeleteImage, PrefixImages};
        for (CommandId id : single)
            QVERIFY(!browser.frame.action(id)->isEnabled());
        QVERIFY(browser.frame.action(GraphicEditor)->isEnabled());
        QVERIFY(browser.frame.action(RecycleBin)->isEnabled());
        browser.select({"a.jpg"});
        for (CommandId id : single)
            QVERIFY(browser.frame.action(id)->isEnabled());
        for (CommandId id : many)
            QVERIFY(browser.frame.action(id)->isEnabled());
        browser.select({"a.jpg", "b.jpg"});
        for (CommandId id : single)
            QVERIFY(!browser.frame.action(id)->isEnabled());
        for (CommandId id : many)
            QVERIFY(browser.frame.action(id)->isEnabled());
    }

    // Rename keeps the extension and never replaces another file; the grid item follows.
    void renameRenamesOnDiskAndInTheGridButNeverOverAnotherFile() {
        Program program;
        Browser browser(program);
        browser.select({"a.jpg"});
        // Only the bare name is given; the test expects the ".jpg" extension to be kept and the
        // grid item to be renamed with the file.
        browser.newName = "Beach";
        browser.frame.runCommand(CommandId::RenameImage);
        QVERIFY(fs::exists(program.dir / "pics/Beach.jpg"));
        QVERIFY(!fs::exists(program.dir / "pics/a.jpg"));
        QCOMPARE(browser.names(), (std::vector<std::string>{"Beach.jpg", "b.jpg", "c.JPG"}));

        // The selection has followed the renamed item to Beach.jpg. Renaming it to "b" would hit
        // the existing b.jpg, so both files stay as they were and the last prompter event is the
        // kRenameTargetExists message.
        browser.newName = "b";
        browser.frame.runCommand(CommandId::RenameImage);
        QCOMPARE(readFile(program.dir / "pics/b.jpg"), std::string("x"));
        QVERIFY(fs::exists(program.dir / "pics/Beach.jpg"));
        QCOMPARE(browser.prompter.events().back().text,
                 textWith(kRenameTargetExists, program.dir.str("pics/b.jpg")));
        QCOMPARE(browser.names(), (std::vector<std::string>{"Beach.jpg", "b.jpg", "c.JPG"}));
    }

    // Copy asks before replacing (here Yes to all) and leaves the grid; Move takes the files out
    // of the grid; into the grid's own folder nothing happens.
    void copyAndMoveWithTheOverwriteQuestion() {
        Program program;
        // Two destination files with different content, so the copy meets an existing target
        // twice.
        writeFile(program.dir / "out/a.jpg", "old a");
        writeFile(program.dir / "out/b.jpg", "old b");
        Browser browser(program);
        browser.select({"a.jpg", "b.jpg", "c.JPG"});
        browser.folder = program.dir.str("out");
        // One queued YesToAll answers the first question. A question count of 1 then proves the
        // second existing file was overwritten without asking.
        browser.prompter.queue(Answer::YesToAll);
        browser.frame.runCommand(CommandId::CopyImage);
        QCOMPARE(browser.prompter.questionCount(), std::size_t(1));
        // The first of a.jpg and b.jpg in the grid's order is asked about.
        const std::string asked = browser.prompter.events().back().text;
        QVERIFY(asked == textWith(kFileExistsOverwriteQuestion, program.dir.str("out/a.jpg")) ||
                asked == textWith(kFileExistsOverwriteQuestion, program.dir.str("out/b.jpg")));
        for (const char* name : {"a.jpg", "b.jpg", "c.JPG"})
            QCOMPARE(readFile(program.dir / "out" / name), std::string("x"));
        QCOMPARE(browser.names().size(), std::size_t(3));

        // Moving into the grid's own folder changes nothing: all three files stay and no question
        // is added.
        browser.folder = program.dir.str("pics");
        browser.frame.runCommand(CommandId::MoveImage);
        QCOMPARE(browser.names().size(), std::size_t(3));
        QCOMPARE(browser.prompter.questionCount(), std::size_t(1));

        // Only b.jpg exists in the target folder. Answering No keeps both b.jpg files, while a.jpg
        // moves and leaves the grid, which is checked with QTRY because the grid updates later.
        writeFile(program.dir / "moved/b.jpg", "keep me");
        browser.select({"a.jpg", "b.jpg"});
        browser.folder = program.dir.str("moved");
        browser.prompter.queue(Answer::No);
        browser.frame.runCommand(CommandId::MoveImage);
        QVERIFY(fs::exists(program.dir / "moved/a.jpg"));
        QVERIFY(!fs::exists(program.dir / "pics/a.jpg"));
        QCOMPARE(readFile(program.dir / "moved/b.jpg"), std::string("keep me"));
        QVERIFY(fs::exists(program.dir / "pics/b.jpg"));
        QTRY_COMPARE(browser.names(), (std::vector<std::string>{"b.jpg", "c.JPG"}));
        QTRY_VERIFY(!browser.frame.view().productionRunning());
    }

    // Delete asks with the list of files and puts them into the desktop's trash, each with its
    // info file; with a recycle folder set, into that folder under a free name.
    void deleteGoesToTheTrashOrTheRecycleFolder() {
        Program program;
        Browser browser(program);
        browser.select({"a.jpg", "b.jpg"});
        // The question lists the files in the grid's order.
        std::string question(text(kDeleteFilesQuestionStart));
        for (const std::string& path : browser.frame.view().selectedPaths())
            question += path + "     \n";
        question += text(kDeleteFilesQuestionEnd);
        QVERIFY(question.find(program.dir.str("pics/a.jpg")) != std::string::npos);
        browser.prompter.queue(Answer::Yes);
        browser.frame.runCommand(CommandId::DeleteImage);
        QCOMPARE(browser.prompter.events().front().text, question);
        // The trash keeps the file under `files/` and a `.trashinfo` record under `info/`, whose
        // Path line holds the escaped original path.
        const fs::path trash = platform::homeTrashFolder();
        QVERIFY(fs::exists(trash / "files/a.jpg"));
        QVERIFY(fs::exists(trash / "files/b.jpg"));
        const std::string info = readFile(trash / "info/a.jpg.trashinfo");
        QVERIFY(info.starts_with(
            "[Trash Info]\nPath=" + platform::trashEscapePath(program.dir.str("pics/a.jpg")) +
            "\nDeletionDate="));
        QTRY_COMPARE(browser.names(), std::vector<std::string>{"c.JPG"});
        QTRY_VERIFY(!browser.frame.view().productionRunning());

        // The recycle bin setting, then the Delete key's command on the last file.
        writeFile(program.dir / "bin/c.JPG", "deleted before");
        browser.recycleFolder = program.dir.str("bin");
        // The RecycleBin command stores the folder returned by `askRecycleFolder` under
        // RECYCLEFOLDER in the settings section.
        browser.frame.runCommand(CommandId::RecycleBin);
        QCOMPARE(program.app.settings().readString(kSettingsSection, "RECYCLEFOLDER", ""),
                 program.dir.str("bin"));
        browser.select({"c.JPG"});
        // Answering No to the delete question leaves the file in place.
        browser.prompter.queue(Answer::No);
        browser.frame.runCommand(CommandId::DeleteImage);
        QVERIFY(fs::exists(program.dir / "pics/c.JPG"));
        browser.prompter.queue(Answer::Yes);
        // The Delete key runs the same delete command, answered Yes this time.
        QTest::keyClick(&browser.frame.view(), Qt::Key_Delete);
        QCOMPARE(readFile(program.dir / "bin/c.JPG"), std::string("deleted before"));
        QCOMPARE(readFile(program.dir / "bin/c (2).JPG"), std::string("x"));
        QTRY_VERIFY(browser.names().empty());
        QTRY_VERIFY(!browser.frame.view().productionRunning());
    }

    void prefixRenamesTheSelection() {
        // Two files share the prefix "Paris", and Rome_2.jpg already exists, so one of the renames
        // must collide.
        Program program({"Paris_1.jpg", "Paris_2.jpg", "Rome_2.jpg"});
        Browser browser(program);
        browser.select({"Paris_1.jpg", "Paris_2.jpg"});
        // The choice replaces the current prefix with "Rome". Paris_1 becomes Rome_1, while
        // Paris_2 stays because Rome_2.jpg is taken, and a message closes the command.
        browser.prefix = PrefixChoice{true, "Rome"};
        browser.frame.runCommand(CommandId::PrefixImages);
        QCOMPARE(browser.shownPrefix, std::string("Paris"));
        QVERIFY(fs::exists(program.dir / "pics/Rome_1.jpg"));
        QVERIFY2(fs::exists(program.dir / "pics/Paris_2.jpg"), "Rome_2.jpg is taken");
        QCOMPARE(browser.prompter.events().back().kind, platform::ScriptedPrompter::Kind::Message);
        QCOMPARE(browser.names(),
                 (std::vector<std::string>{"Paris_2.jpg", "Rome_1.jpg", "Rome_2.jpg"}));
        QTRY_VERIFY(!browser.frame.view().productionRunning());
    }

    // Edit: the graphics editor of the settings with the file, else the desktop's application;
    // a start that fails says so.
    void editStartsTheEditorOrTheDesktopsApplication() {
        // With no graphics editor in the settings, Edit opens the file with the desktop's
        // application and asks nothing.
        Program program;
        Browser browser(program);
        browser.select({"b.jpg"});
        browser.frame.runCommand(CommandId::EditImage);
        QCOMPARE(browser.launcher.opened, std::vector<std::string>{program.dir.str("pics/b.jpg")});
        QCOMPARE(browser.prompter.events().size(), std::size_t(0));
        (void)program.app.settings().writeString(kSettingsSection, "GRAPHICED", "/opt/paint");
        // With GRAPHICED set, Edit starts that program with the file. The launcher's refusal then
        // shows kEditorNotStarted with the program and the error text.
        browser.launcher.works = false;
        browser.frame.runCommand(CommandId::EditImage);
        QCOMPARE(browser.launcher.started,
                 (std::vector<std::string>{"/opt/paint", program.dir.str("pics/b.jpg")}));
        QCOMPARE(browser.prompter.events().back().text,
                 textWith(kEditorNotStarted, {"/opt/paint", "refused"}));

        // Information goes through the `showInformation` hook with the file's name and folder.
        browser.frame.runCommand(CommandId::ImageInformation);
        QCOMPARE(browser.shown.name, std::string("b.jpg"));
        QCOMPARE(browser.shown.folder, program.dir.str("pics"));
    }

    // The dialogs' rules on OK.
    void theSettingDialogsRefuseWhatCannotServe() {
        // Each dialog is built without the main window. A refused `accept()` leaves `result()` at
        // Rejected and puts a message on the prompter.
        Program program;
        platform::ScriptedPrompter prompter;
        RecycleBinDialog recycle("", prompter, {});
        // The test expects "/tm" to be refused with kRecycleFolderNotGiven, and a folder that does
        // not exist with kRecycleFolderInaccessible.
        recycle.folderEdit()->setText("/tm");
        recycle.accept();
        QCOMPARE(recycle.result(), int(QDialog::Rejected));
        QCOMPARE(prompter.events().back().text, std::string(text(kRecycleFolderNotGiven)));
        recycle.folderEdit()->setText(QString::fromStdString(program.dir.str("missing")));
        recycle.accept();
        QCOMPARE(prompter.events().back().text, std::string(text(kRecycleFolderInaccessible)));
        recycle.folderEdit()->setText(QString::fromStdString(program.dir.str("pics")));
        recycle.accept();
        QCOMPARE(recycle.result(), int(QDialog::Accepted));

        // A picture file is refused as the graphics editor, while /bin/sh is accepted.
        GraphicEditorDialog editor("", prompter);
        editor.pathEdit()->setText(QString::fromStdString(program.dir.str("pics/a.jpg")));
        editor.accept();
        QCOMPARE(editor.result(), int(QDialog::Rejected));
        editor.pathEdit()->setText(QStringLiteral("/bin/sh"));
        editor.accept();
        QCOMPARE(editor.result(), int(QDialog::Accepted));

        // The replace box starts unchecked, and `choice()` reads the current state of the box and
        // the edit.
        PrefixDialog prefix("Paris");
        QVERIFY(!prefix.replaceBox()->isChecked());
        prefix.replaceBox()->setChecked(true);
        prefix.newPrefixEdit()->setText("Rome");
        QCOMPARE(prefix.choice().newPrefix, std::string("Rome"));
        QVERIFY(prefix.choice().replaceCurrent);
        // The proposed name drops the extension: IMG_1.JPG gives "IMG_1".
        RenameDialog rename(program.dir.str("pics/IMG_1.JPG"));
        QCOMPARE(rename.nameEdit()->text(), QStringLiteral("IMG_1"));
    }

    // The viewer's context menu works on one file through the same actions: rename answers
    // with the new path, delete goes to the trash without a second question (the viewer asked),
    // move says the file left, and the information shows the picture's full size.
    void theViewersFileCommandsAreTheGridsActions() {
        // The viewer's file commands are built from the settings and the same hooks the grid's
        // commands use. Each returns an outcome whose kind tells the viewer what happened.
        Program program;
        Browser browser(program);
        const ViewerFileCommands files =
            viewerFileCommands(program.app.settings(), browser.windows);
        QWidget parent;
        using Kind = ImageFileOutcome::Kind;

        browser.newName = "renamed";
        const ImageFileOutcome renamed = files.rename(&parent, program.dir.str("pics/a.jpg"));
        QCOMPARE(int(renamed.kind), int(Kind::Renamed));
        QCOMPARE(renamed.newPath, program.dir.str("pics/renamed.jpg"));
        QVERIFY(fs::exists(program.dir / "pics/renamed.jpg"));

        // Remove must not ask again, so the question count stays the same.
        const std::size_t asked = browser.prompter.questionCount();
        QCOMPARE(int(files.remove(&parent, program.dir.str("pics/renamed.jpg")).kind),
                 int(Kind::Deleted));
        QCOMPARE(browser.prompter.questionCount(), asked);
        QVERIFY(fs::exists(platform::homeTrashFolder() / "files/renamed.jpg"));

        fs::create_directories(program.dir / "elsewhere");
        browser.folder = program.dir.str("elsewhere");
        QCOMPARE(int(files.move(&parent, program.dir.str("pics/b.jpg")).kind), int(Kind::Moved));
        QVERIFY(fs::exists(program.dir / "elsewhere/b.jpg"));

        // A 64 x 48 PNG written on the spot; `information` returns Kind::Nothing and shows the
        // size in `pixels`.
        QVERIFY(platform::writePng(platform::RgbaImage(64, 48), program.dir / "pics/shot.png"));
        QCOMPARE(int(files.information(&parent, program.dir.str("pics/shot.png")).kind),
                 int(Kind::Nothing));
        QCOMPARE(browser.shown.name, std::string("shot.png"));
        QVERIFY(browser.shown.pixels.find("64 x 48") != std::string::npos);
    }
};

QUILLET_GUI_TEST(ImageFileCommandsTest)
#include "ImageFileCommandsTest.moc"
