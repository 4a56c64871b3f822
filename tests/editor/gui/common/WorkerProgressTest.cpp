// Long work on a worker behind a progress dialog: the worker's questions open in front of it.
#include "editor/gui/common/WorkerProgress.h"
#include "platform/ui/Prompter.h"
#include "tests/editor/gui/GuiTests.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace quillet;

namespace {

// The progress dialog as a user sees it: on the screen or not.
bool progressOnScreen() {
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* progress = qobject_cast<QProgressDialog*>(widget))
            if (progress->isVisible() && !progress->testAttribute(Qt::WA_DontShowOnScreen))
                return true;
    return false;
}

// Records, for each question and message, whether the progress dialog was on the screen.
class LookingPrompter : public platform::Prompter {
public:
    platform::Answer askYesNo(std::string_view, std::string_view) override { return look(); }
    platform::Answer askYesNoCancel(std::string_view, std::string_view) override { return look(); }
    platform::Answer askOkCancel(std::string_view, std::string_view) override { return look(); }
    void showMessage(std::string_view, platform::MessageKind, std::string_view) override { look(); }
    std::vector<bool> progressSeen;
    std::vector<bool> blockedBy; // the progress dialog was the modal window the prompt was under

private:
    platform::Answer look() {
        // A prompt that stays open past the dialog's minimum duration (300 ms).
        if (progressSeen.empty()) QTest::qWait(600);
        progressSeen.push_back(progressOnScreen());
        blockedBy.push_back(qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()) !=
                            nullptr);
        return platform::Answer::Yes;
    }
};

class WorkerProgressTest : public QObject {
    Q_OBJECT

private slots:
    // A message box belongs to its own parent window; the progress dialog, the child of the
    // window that runs the work, stays above it on a desktop. While the worker asks, the
    // progress dialog is off the screen and blocks nothing, also when it is due to show itself
    // during a question asked before it appeared; it comes back for the rest of the work.
    void theProgressDialogStepsAsideWhileTheWorkerAsks() {
        QWidget window;
        window.show();
        LookingPrompter prompter;
        // The GUI thread tells the worker when the dialog is on the screen (after its minimum
        // duration); the worker waits for that, at most a generous while.
        std::atomic<bool> shown{false};
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] { shown = progressOnScreen(); });
        watch.start(5);
        const auto waitUntilShown = [&shown] {
            for (int i = 0; i < 4000 && !shown; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return bool(shown);
        };
        bool shownBefore = false, shownAgain = false;
        runWithProgress(&window, QStringLiteral("Working"), prompter,
                        [&](platform::Prompter& ask, const platform::WorkControl& work) {
                            work.report(0, 2);
                            (void)ask.askOkCancel("at once");
                            shownBefore = waitUntilShown();
                            ask.showMessage("first");
                            shown = false;
                            work.report(1, 2);
                            shownAgain = waitUntilShown();
                            (void)ask.askYesNo("second");
                        });
        QVERIFY(shownBefore);
        QVERIFY(shownAgain);
        QCOMPARE(prompter.progressSeen, (std::vector<bool>{false, false, false}));
        QCOMPARE(prompter.blockedBy, (std::vector<bool>{false, false, false}));
        QVERIFY(!progressOnScreen());
    }

    // Each question reaches the window's prompter as the kind the worker asked, with its
    // answers: a question about one of several files keeps its "Yes to all" (a copy of many
    // files into a folder that has them answers once for all of them).
    void theWorkersQuestionsKeepTheirKind() {
        using Kind = platform::ScriptedPrompter::Kind;
        using platform::Answer;
        QWidget window;
        window.show();
        platform::ScriptedPrompter prompter(
            {Answer::YesToAll, Answer::Cancel, Answer::Yes, Answer::Ok, Answer::Ok});
        std::vector<Answer> answers;
        runWithProgress(&window, QStringLiteral("Working"), prompter,
                        [&](platform::Prompter& ask, const platform::WorkControl&) {
                            answers.push_back(ask.askYesAllNoCancel("replace a.jpg?"));
                            answers.push_back(ask.askYesNoCancel("go on?"));
                            answers.push_back(ask.askYesNo("sure?"));
                            answers.push_back(ask.askOkCancel("ready?"));
                            ask.showMessage("done");
                        });
        QVERIFY(answers ==
                (std::vector<Answer>{Answer::YesToAll, Answer::Cancel, Answer::Yes, Answer::Ok}));
        std::vector<Kind> kinds;
        for (const platform::ScriptedPrompter::Event& event : prompter.events())
            kinds.push_back(event.kind);
        QVERIFY(kinds == (std::vector<Kind>{Kind::YesAllNoCancel, Kind::YesNoCancel, Kind::YesNo,
                                            Kind::OkCancel, Kind::Message}));
    }

    // A worker that reports faster than the window's thread shows the reports (thousands of
    // small files a second) does not queue one update per report: while one update waits,
    // later reports only replace what it will show. The dialog still ends at the last report.
    void reportsFasterThanTheWindowShowsThemAreMerged() {
        QWidget window;
        window.show();
        platform::ScriptedPrompter prompter;
        constexpr std::size_t kReports = 5000;
        std::atomic<bool> allReported{false};
        std::vector<std::size_t> shownDone;
        std::size_t shownTotal = 0;
        runWithProgress(
            &window, QStringLiteral("Working"), prompter,
            [&](platform::Prompter&, const platform::WorkControl& work) {
                for (std::size_t done = 0; done <= kReports; ++done)
                    work.report(done, kReports);
                allReported = true;
            },
            [&](std::size_t done, std::size_t total, double) {
                // The window's thread is busy until the worker has sent every report (at most a
                // generous while, so that a fault cannot hang the test).
                for (int i = 0; i < 4000 && !allReported; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                shownDone.push_back(done);
                shownTotal = total;
                return QStringLiteral("Working");
            });
        QVERIFY(allReported);
        QVERIFY2(shownDone.size() <= 3, qPrintable(QString::number(shownDone.size())));
        QVERIFY(!shownDone.empty());
        QCOMPARE(shownDone.back(), kReports);
        QCOMPARE(shownTotal, kReports);
    }
};

} // namespace

QUILLET_GUI_TEST(WorkerProgressTest)
#include "WorkerProgressTest.moc"
