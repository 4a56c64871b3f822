// Tessel's windows on the offscreen platform: the wiring between controls and the rules, the
// build on its worker, and the file dialog's filters.
#include "platform/player/InstalledSkins.h"
#include "skinc/build/TesselFolders.h"
#include "skinc/gui/AboutDialog.h"
#include "skinc/gui/AlignDialog.h"
#include "skinc/gui/AreaDialog.h"
#include "skinc/gui/BackgroundDialog.h"
#include "skinc/gui/ButtonDialog.h"
#include "skinc/gui/CanvasDialog.h"
#include "skinc/gui/DialogParts.h"
#include "skinc/gui/FolderBrowserDialog.h"
#include "skinc/gui/LogoDialog.h"
#include "skinc/gui/PositionPickerDialog.h"
#include "skinc/gui/SpeakerDialog.h"
#include "skinc/gui/StartupDialog.h"
#include "skinc/gui/TesselMainWindow.h"
#include "skinc/gui/VolumeBarDialog.h"

#include "tests/TestPaths.h"
#include "tests/support/TestFiles.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace tessel;
using namespace tessel::gui;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Returns the first push button below root with exactly this text, or null.
QPushButton* buttonNamed(QWidget* root, const QString& text) {
    for (QPushButton* b : root->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Answers every message box that comes up with the given button (its default button when it
// has no such button) and keeps its text.
class MessageBoxAnswerer : public QObject {
public:
    // Polls every 20 ms, because a modal box blocks the caller until answered. It must therefore
    // be created before the action that opens the box. Without the wanted button it clicks the
    // default. With no buttons at all it closes the box with Ok.
    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok) {
        connect(&timer_, &QTimer::timeout, this, [this, answer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text());
                QAbstractButton* button = box->button(answer);
                if (!button) button = box->defaultButton();
                if (button)
                    button->click();
                else
                    box->done(QMessageBox::Ok);
            }
        });
        timer_.start(20);
    }
    QStringList texts;

private:
    QTimer timer_;
};

// Records every player start and reports success without running anything.
class RecordingStarter : public PlayerStarter {
public:
    bool start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& folder, std::string*) override {
        starts.push_back({program, arguments, folder});
        return true;
    }
    struct Start {
        std::string program;
        std::vector<std::string> arguments;
        std::string folder;
    };
    std::vector<Start> starts;
};

} // namespace

// Each private slot is run as one test by QTEST_MAIN at the end.
class TesselWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void fileDialogOffersEveryCaseOfTheExtensions();
    void startupOkWaitsForAChosenFolder();
    void startupOkIsOfferedForAnExistingRememberedFolder();
    void folderBrowserShowsItsStartingFolder();
    void aFolderOnTheCommandLineOpensWithoutTheStartupDialog();
    void statusBarDialogKeepsOpenUntilTheBarIsWideEnough();
    void compileRunsOnAWorkerThenTestStartsThePlayer();
    void everyControlHasAnAccessibleName();
    void closeAsksToSaveAChangedProject();
};

// The folder holds six files, and only the five BMP and GIF files, in any case, may be listed. The
// file model fills in asynchronously, hence the retrying compare. The list is sorted before
// comparing because the model's order is not fixed.
void TesselWindowsTest::fileDialogOffersEveryCaseOfTheExtensions() {
    TempDir dir;
    for (const char* name : {"a.bmp", "b.BMP", "c.Bmp", "d.gif", "e.GIF", "f.png"})
        writeFile(dir / name, "x");
    const auto dialog =
        makeImageFileDialog(nullptr, ImageRole::Background, (dir / "a.bmp").string());
    dialog->show();
    auto* view = dialog->findChild<QListView*>("listView");
    QVERIFY(view);
    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 5);
    QStringList shown;
    for (int row = 0; row < 5; ++row)
        shown << view->model()->index(row, 0, view->rootIndex()).data().toString();
    shown.sort(Qt::CaseInsensitive);
    QCOMPARE(shown, (QStringList{"a.bmp", "b.BMP", "c.Bmp", "d.gif", "e.GIF"}));
}

// A remembered folder that does not exist leaves OK disabled until a folder is chosen.
void TesselWindowsTest::startupOkWaitsForAChosenFolder() {
    platform::ScriptedPrompter prompter;
    StartupDialog dialog("/remembered/folder", prompter, {}, nullptr);
    QPushButton* ok = buttonNamed(&dialog, uiText(kOkButton));
    QVERIFY(ok);
    QVERIFY(!ok->isEnabled());
    QVERIFY(buttonNamed(&dialog, uiText(kSearchButton)));
    QVERIFY(buttonNamed(&dialog, uiText(kTutorialButton)));
}

// The block destroys the first dialog before the second is built. An empty remembered folder also
// leaves OK disabled.
void TesselWindowsTest::startupOkIsOfferedForAnExistingRememberedFolder() {
    TempDir dir;
    platform::ScriptedPrompter prompter;
    bool accepted = false;
    {
        StartupDialog dialog(dir.str(), prompter, {}, nullptr);
        QPushButton* ok = buttonNamed(&dialog, uiText(kOkButton));
        QVERIFY(ok && ok->isEnabled());
        QObject::connect(&dialog, &QDialog::accepted, [&] { accepted = true; });
        dialog.show();
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(accepted);
        QCOMPARE(dialog.chosenFolder(), dir.str());
    }
    StartupDialog none({}, prompter, {}, nullptr);
    QVERIFY(!buttonNamed(&none, uiText(kOkButton))->isEnabled());
}

// Sixty sibling folders push the start folder's row well below the first screenful.
void TesselWindowsTest::folderBrowserShowsItsStartingFolder() {
    // Many folders beside and above the start push it far below the first screenful of "/".
    TempDir dir;
    for (int i = 0; i < 60; ++i)
        std::filesystem::create_directories(dir / ("a" + std::to_string(100 + i)));
    const auto start = dir / "a159" / "deeper" / "start";
    std::filesystem::create_directories(start);
    platform::ScriptedPrompter prompter;
    // The browser must select the start folder at once and scroll to it once its ancestors are
    // loaded.
    FolderBrowserDialog browser(start.string(), prompter, nullptr);
    auto* tree = browser.findChild<QTreeView*>();
    QVERIFY(tree);
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    QVERIFY(model);
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    QCOMPARE(model->filePath(tree->currentIndex()), QString::fromStdString(start.string()));
    QVERIFY(tree->selectionModel()->isSelected(tree->currentIndex()));
    QCOMPARE(browser.selectedFolder(), start.string());
    // Once every folder above it has been read (and its rows sorted), the start is on screen.
    QStringList above;
    for (auto folder = start.parent_path(); folder != folder.root_path();
         folder = folder.parent_path())
        above << QString::fromStdString(folder.string());
    above << QStringLiteral("/");
    auto allRead = [&] {
        QStringList read;
        for (const QList<QVariant>& signal : loaded)
            read << QDir::cleanPath(signal.first().toString());
        for (const QString& folder : above)
            if (!read.contains(folder)) return false;
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(allRead(), 20000);
    // Lets the queued sort and scroll run before the visual check.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex())));
}

// Both the folder and the project file inside it are tried as the start argument. The watcher
// rejects any startup dialog, so a wrong path fails the check instead of blocking the test.
void TesselWindowsTest::aFolderOnTheCommandLineOpensWithoutTheStartupDialog() {
    TempDir dir;
    const auto share = std::filesystem::path(QUILLET_SHARE_DIR) / "tessel";
    const auto folder = dir / "skin";
    std::filesystem::create_directories(folder);
    QVERIFY(seedFromTemplate(share / kTemplateFolderName, folder) > 0);
    for (const std::string& argument :
         {folder.string(), (folder / std::string(kProjectFileName)).string()}) {
        TesselWindowOptions options;
        options.shareFolder = share;
        options.startFolder = argument;
        TesselMainWindow window(options);
        bool startupShown = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* startup = qobject_cast<StartupDialog*>(QApplication::activeModalWidget())) {
                startupShown = true;
                startup->reject();
            }
        });
        watch.start(10);
        window.show();
        QTRY_COMPARE(window.project().folder, folder.string());
        QVERIFY(!startupShown);
        QVERIFY(window.isVisible());
    }
}

// accept() is refused while the bar is under 50 wide, so the dialog stays visible. After X2
// becomes -60 it closes as accepted, with the under-100 warning, and the edit reaches the dialog's
// data.
void TesselWindowsTest::statusBarDialogKeepsOpenUntilTheBarIsWideEnough() {
    platform::ScriptedPrompter prompter;
    const DialogContext context{prompter, {}, {}};
    AreaDialog dialog(AreaKind::StatusBar, AreaData{true, {500, -25, -100, -10}}, context, nullptr);
    dialog.show();
    dialog.accept();
    QVERIFY(dialog.isVisible());
    QCOMPARE(prompter.events().back().text, std::string(text(kStatusBarBelow50)));

    auto edits = dialog.findChildren<QLineEdit*>();
    QCOMPARE(edits.size(), 4);
    edits[2]->setText("-60"); // X2
    dialog.accept();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.data().rect.x2, -60);
    QCOMPARE(prompter.events().back().text, std::string(text(kStatusBarBelow100)));

    AreaDialog off(AreaKind::StatusBar, AreaData{true, {5, -25, 300, -10}}, context, nullptr);
    // The first radio button switches the bar off, which disables all four edits.
    off.findChildren<QRadioButton*>()[0]->setChecked(true);
    for (QLineEdit* edit : off.findChildren<QLineEdit*>())
        QVERIFY(!edit->isEnabled());
}

// Test and Install stay disabled until a build succeeds. The compile click returns while the
// worker runs. buildFinished then carries success, and the only message is the success text.
void TesselWindowsTest::compileRunsOnAWorkerThenTestStartsThePlayer() {
    TempDir dir;
    const auto share = std::filesystem::path(QUILLET_SHARE_DIR) / "tessel";
    const auto folder = dir / "skin";
    std::filesystem::create_directories(folder);
    QVERIFY(seedFromTemplate(share / kTemplateFolderName, folder) > 0);
    writeFile(folder / kPlayerFileName, "the player");

    auto starter = std::make_shared<RecordingStarter>();
    TesselWindowOptions options;
    options.shareFolder = share;
    options.environment.compilerFolder = share;
    options.playerStarter = starter;
    options.selectProjectAtStart = false;
    TesselMainWindow window(options);
    window.show();
    window.openFolder(folder.string());
    QCOMPARE(window.project().folder, folder.string());
    QPushButton* test = buttonNamed(&window, uiText(kLabelTest));
    QVERIFY(test && !test->isEnabled());
    QPushButton* install = buttonNamed(&window, uiText(kLabelInstallSkin));
    QVERIFY(install && !install->isEnabled()); // nothing built to install yet

    MessageBoxAnswerer answerer;
    QSignalSpy finished(&window, &TesselMainWindow::buildFinished);
    QTest::mouseClick(buttonNamed(&window, uiText(kLabelCompile)), Qt::LeftButton);
    QVERIFY(window.busy()); // the click returned while the worker builds
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(answerer.texts, QStringList{uiText(kCompiledSuccessfully)});
    QVERIFY(std::filesystem::exists(folder / kLibraryName));
    QVERIFY(test->isEnabled());

    // Test starts the player once with /T, in the project folder.
    QTest::mouseClick(test, Qt::LeftButton);
    QCOMPARE(starter->starts.size(), std::size_t(1));
    QCOMPARE(starter->starts[0].arguments, std::vector<std::string>{"/T"});
    QCOMPARE(starter->starts[0].folder, folder.string());

    // "Install skin": the build's two files into the player's skins folder under the folder's
    // name, and a message that says where and how a show names it.
    QVERIFY(install->isEnabled());
    QTest::mouseClick(install, Qt::LeftButton);
    // The second message says where the skin was installed. The library and PlayerConfig.ini are
    // copied unchanged under the folder's name.
    const auto installed = platform::installedSkinsFolder() / "skin";
    QCOMPARE(answerer.texts.size(), 2);
    QCOMPARE(answerer.texts.last(), QString::fromStdString(textWith(
                                        kSkinInstalled, {"skin", installed.string(), "skin"})));
    QVERIFY(readFile(installed / kLibraryName) == readFile(folder / kLibraryName));
    QVERIFY(readFile(installed / "PlayerConfig.ini") == readFile(folder / "PlayerConfig.ini"));
}

namespace {

// The controls of a window that a screen reader cannot name.
QStringList unnamedControls(QWidget* window) {
    // Collects buttons, line edits, sliders, item views and picker canvases that are shown and
    // have no non-blank accessible name, listed by class and object name.
    QStringList unnamed;
    const auto widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QAbstractSlider*>(w) ||
                             qobject_cast<QAbstractItemView*>(w) || qobject_cast<PickerCanvas*>(w);
        // Scroll bars and Qt's own inner parts ("qt_" names) belong to the widgets that own them.
        if (!control || qobject_cast<QScrollBar*>(w) || w->objectName().startsWith("qt_") ||
            w->isHidden())
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 %2").arg(
                QString::fromLatin1(w->metaObject()->className()), w->objectName());
    }
    return unnamed;
}

} // namespace

// Builds each window on the default data of an empty project, with 21 × 21 mark pictures for the
// align dialog. The windows have no parent, so the vector owns them and deletes them at the end.
void TesselWindowsTest::everyControlHasAnAccessibleName() {
    TempDir dir;
    platform::ScriptedPrompter prompter;
    const DialogContext context{prompter, {}, {}};
    CSkinProject project;
    TesselWindowOptions options;
    options.selectProjectAtStart = false;
    TesselMainWindow main(options);
    std::array<QImage, kAlignMarkCount> pictures;
    pictures.fill(QImage(21, 21, QImage::Format_RGB32));
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.emplace_back(new BackgroundDialog(openBackground(project), context, nullptr));
    windows.emplace_back(new CanvasDialog(openCanvas(project), context, nullptr));
    windows.emplace_back(
        new AreaDialog(AreaKind::StatusBar, openStatusBar(project), context, nullptr));
    windows.emplace_back(
        new AreaDialog(AreaKind::InfoArea, openInfoArea(project), context, nullptr));
    windows.emplace_back(new ButtonDialog(openButton(project, 0), "First", context, nullptr));
    windows.emplace_back(new SpeakerDialog(openSpeakers(project), context, nullptr));
    windows.emplace_back(new VolumeBarDialog(openVolumeBar(project), context, nullptr));
    windows.emplace_back(new LogoDialog(openLogo(project), context, nullptr));
    windows.emplace_back(
        new AlignDialog(openAlignment(project), pictures, project, context, nullptr));
    windows.emplace_back(new PositionPickerDialog(context, nullptr));
    windows.emplace_back(new StartupDialog({}, prompter, {}, nullptr));
    windows.emplace_back(new FolderBrowserDialog(dir.str(), prompter, nullptr));
    windows.emplace_back(new CreateFolderDialog(nullptr));
    windows.emplace_back(new AboutDialog(nullptr));
    QVERIFY2(unnamedControls(&main).isEmpty(), qPrintable(unnamedControls(&main).join(", ")));
    for (const auto& w : windows)
        QVERIFY2(unnamedControls(w.get()).isEmpty(),
                 qPrintable(w->windowTitle() + ": " + unnamedControls(w.get()).join(", ")));
}

// Closing a modified project asks once whether to save. The close still goes through. Only Yes
// writes the project file into the folder.
void TesselWindowsTest::closeAsksToSaveAChangedProject() {
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        TempDir dir;
        TesselWindowOptions options;
        options.selectProjectAtStart = false;
        TesselMainWindow window(options);
        window.show();
        window.openFolder(dir.str());
        window.project().canvas.x1 = 42;
        window.project().modified = true;
        MessageBoxAnswerer answerer(answer);
        QVERIFY(window.close());
        QCOMPARE(answerer.texts, QStringList{uiText(kSaveProjectQuestion)});
        QCOMPARE(std::filesystem::exists(dir / "OrvaneResProject.ini"), answer == QMessageBox::Yes);
    }
}

QTEST_MAIN(TesselWindowsTest)
#include "TesselWindowsTest.moc"
