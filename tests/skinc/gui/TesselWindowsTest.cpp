// Tessel's windows on the offscreen platform: the wiring between controls and the rules, the
// build on its worker, and the file dialog's filters.
#include "skinc/build/TesselFolders.h"
#include "skinc/gui/AreaDialog.h"
#include "skinc/gui/DialogParts.h"
#include "skinc/gui/StartupDialog.h"
#include "skinc/gui/TesselMainWindow.h"

#include "tests/support/TestFiles.h"
#include "tests/TestPaths.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileDialog>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace tessel;
using namespace tessel::gui;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

QPushButton* buttonNamed(QWidget* root, const QString& text) {
    for (QPushButton* b : root->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Answers every message box that comes up with its default button and keeps its text.
class MessageBoxAnswerer : public QObject {
public:
    MessageBoxAnswerer() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text());
                box->done(box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::Ok);
            }
        });
        timer_.start(20);
    }
    QStringList texts;

private:
    QTimer timer_;
};

class RecordingStarter : public PlayerStarter {
public:
    bool start(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
               std::string*) override {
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

class TesselWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void fileDialogOffersEveryCaseOfTheExtensions();
    void startupOkWaitsForAChosenFolder();
    void statusBarDialogKeepsOpenUntilTheBarIsWideEnough();
    void compileRunsOnAWorkerThenTestStartsThePlayer();
};

void TesselWindowsTest::fileDialogOffersEveryCaseOfTheExtensions() {
    TempDir dir;
    for (const char* name : {"a.bmp", "b.BMP", "c.Bmp", "d.gif", "e.GIF", "f.png"}) writeFile(dir / name, "x");
    const auto dialog = makeImageFileDialog(nullptr, ImageRole::Background, (dir / "a.bmp").string());
    dialog->show();
    auto* view = dialog->findChild<QListView*>("listView");
    QVERIFY(view);
    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 5);
    QStringList shown;
    for (int row = 0; row < 5; ++row) shown << view->model()->index(row, 0, view->rootIndex()).data().toString();
    shown.sort(Qt::CaseInsensitive);
    QCOMPARE(shown, (QStringList{"a.bmp", "b.BMP", "c.Bmp", "d.gif", "e.GIF"}));
}

void TesselWindowsTest::startupOkWaitsForAChosenFolder() {
    platform::ScriptedPrompter prompter;
    StartupDialog dialog("/remembered/folder", prompter, {}, nullptr);
    QPushButton* ok = buttonNamed(&dialog, "Ok");
    QVERIFY(ok);
    QVERIFY(!ok->isEnabled());
    QVERIFY(buttonNamed(&dialog, "Suchen..."));
    QVERIFY(buttonNamed(&dialog, "Anleitung"));
}

void TesselWindowsTest::statusBarDialogKeepsOpenUntilTheBarIsWideEnough() {
    platform::ScriptedPrompter prompter;
    const DialogContext context{prompter, {}, {}};
    AreaDialog dialog(AreaKind::StatusBar, AreaData{true, {500, -25, -100, -10}}, context, nullptr);
    dialog.show();
    dialog.accept();
    QVERIFY(dialog.isVisible());
    QCOMPARE(prompter.events().back().text, std::string("Die Statusleiste ist weniger als 50 Pixel breit !"));

    auto edits = dialog.findChildren<QLineEdit*>();
    QCOMPARE(edits.size(), 4);
    edits[2]->setText("-60"); // X2
    dialog.accept();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.data().rect.x2, -60);
    QCOMPARE(prompter.events().back().text, std::string("Die Statusleiste ist weniger als 100 Pixel breit !"));

    AreaDialog off(AreaKind::StatusBar, AreaData{true, {5, -25, 300, -10}}, context, nullptr);
    off.findChildren<QRadioButton*>()[0]->setChecked(true);
    for (QLineEdit* edit : off.findChildren<QLineEdit*>()) QVERIFY(!edit->isEnabled());
}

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
    QPushButton* test = buttonNamed(&window, "Test...");
    QVERIFY(test && !test->isEnabled());

    MessageBoxAnswerer answerer;
    QSignalSpy finished(&window, &TesselMainWindow::buildFinished);
    QTest::mouseClick(buttonNamed(&window, "Compile..."), Qt::LeftButton);
    QVERIFY(window.busy()); // the click returned while the worker builds
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(answerer.texts, QStringList{"Project  compiled successfully"});
    QVERIFY(std::filesystem::exists(folder / kLibraryName));
    QVERIFY(test->isEnabled());

    QTest::mouseClick(test, Qt::LeftButton);
    QCOMPARE(starter->starts.size(), std::size_t(1));
    QCOMPARE(starter->starts[0].arguments, std::vector<std::string>{"/T"});
    QCOMPARE(starter->starts[0].folder, folder.string());
}

QTEST_MAIN(TesselWindowsTest)
#include "TesselWindowsTest.moc"
