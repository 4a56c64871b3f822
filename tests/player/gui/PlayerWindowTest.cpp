// The player's window in the test's own process on the offscreen platform: what needs the
// window's objects at hand (its dialogs, the keyboard grab), which a run of the program with
// its trace cannot reach. Keys are sent through the window system, as a keyboard sends them,
// so that a keyboard grab takes them as it would on a desktop.
#include "player/gui/PlayerWindow.h"
#include "player/TraceLog.h"
#include "player/res/Strings.h"

#include "editor/scrambler/CScrambler.h"
#include "tests/TestPaths.h"
#include "tests/player/PlayerRuns.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QInputDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing_fixtures::copyTestPicture;
using testing_fixtures::readTrace;
using testing_fixtures::shownNames;
using testing_support::TempDir;

std::string scrambled(const TempDir& dir, const char* name, const char* password) {
    const std::string plain = copyTestPicture(dir, "quarters.jpg", name);
    quillet::CScrambler scrambler;
    EXPECT_TRUE(scrambler.scrambleFile(plain, password, "nonpublic"));
    fs::remove(plain);
    return scrambler.outputPath();
}

PlaylistEntry entry(std::string path, std::string password, std::string show) {
    PlaylistEntry e;
    e.path = std::move(path);
    e.password = std::move(password);
    e.showPath = std::move(show);
    return e;
}

TEST(PlayerWindowDialogs, ThePasswordDialogGetsTheKeysWhileAProtectedPictureIsShown) {
    TempDir dir;
    // The first protected picture opens with its show's password and locks the print key; the
    // second comes from a sub-show whose password is wrong, so the player asks for it.
    const std::string first = scrambled(dir, "first.jpg", "Sesame");
    const std::string second = scrambled(dir, "second.jpg", "Other");
    Playlist playlist;
    playlist.settings.opt1 = 1;
    playlist.settings.timer = 0;
    playlist.settings.fullScreen = 0;
    playlist.settings.width = 640;
    playlist.settings.height = 480;
    playlist.settings.fadeIn = 0;
    playlist.settings.fadeOut = 0;
    playlist.entries = {entry(first, "Sesame", dir.str("top.ini")),
                        entry(second, "Wrong", dir.str("sub.ini"))};
    TraceLog trace(dir.str("trace.jsonl"));
    PlayerWindowOptions options;
    options.askForPasswords = true;
    options.playMedia = false;
    PlayerWindow window(playlist, options, &trace);
    window.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QWidget::keyboardGrabber() == &window; }, 30000))
        << "the protected picture does not lock the print key";

    // The first answer is wrong: the second question says so, and gets the right one.
    std::vector<QString> prompts;
    bool grabbedWhileAsked = false;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->windowHandle() || !dialog->isVisible()) return;
        if (dialog->property("answered").toBool()) {
            // Answered, yet still open after a few seconds: the keys went elsewhere. Closed
            // here so that the test fails instead of waiting for ever.
            const int ticks = dialog->property("ticks").toInt() + 1;
            dialog->setProperty("ticks", ticks);
            if (ticks > 150) dialog->reject();
            return;
        }
        dialog->setProperty("answered", true);
        prompts.push_back(dialog->labelText());
        grabbedWhileAsked |= QWidget::keyboardGrabber() == &window;
        for (const char c : std::string(prompts.size() == 1 ? "nope" : "Other"))
            QTest::keyClick(dialog->windowHandle(), c);
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    });
    answer.start();
    window.next();
    const bool secondShown = QTest::qWaitFor(
        [&] { return shownNames(readTrace(dir / "trace.jsonl")).size() == 2; }, 30000);
    answer.stop();
    EXPECT_FALSE(grabbedWhileAsked);
    ASSERT_TRUE(secondShown) << "the typed password did not reach the dialog";
    EXPECT_EQ(prompts, (std::vector<QString>{
                           QString::fromStdString(textWith(kPasswordPrompt, {"sub.ini"})),
                           QString::fromStdString(textWith(kPasswordWrongPrompt, {"sub.ini"}))}));
    // The second picture is protected too: the lock is back.
    EXPECT_EQ(QWidget::keyboardGrabber(), &window);
    window.leave("test");
}

} // namespace
} // namespace orvane

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
