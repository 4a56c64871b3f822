// The GUI-thread bridge of the prompter, on Qt's offscreen platform: questions from a worker
// are answered on the GUI thread in order, questions on the GUI thread are asked directly, a
// closed bridge answers with the safe fallback without asking, and a real message box answers
// a worker.
#include "editor/gui/common/GuiThreadPrompter.h"
#include "editor/gui/common/MessageBoxPrompter.h"
#include "tests/editor/gui/GuiTests.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <thread>
#include <vector>

using platform::Answer;
using platform::MessageKind;
using quillet::GuiThreadPrompter;

namespace {

// A scripted answerer that also notes whether each call came on the thread that made it.
class GuiSideAnswerer : public platform::ScriptedPrompter {
public:
    explicit GuiSideAnswerer(std::vector<Answer> answers) : ScriptedPrompter(std::move(answers)) {}
    Answer askYesNo(std::string_view text, std::string_view caption) override {
        note();
        return ScriptedPrompter::askYesNo(text, caption);
    }
    Answer askYesNoCancel(std::string_view text, std::string_view caption) override {
        note();
        return ScriptedPrompter::askYesNoCancel(text, caption);
    }
    Answer askOkCancel(std::string_view text, std::string_view caption) override {
        note();
        return ScriptedPrompter::askOkCancel(text, caption);
    }
    void showMessage(std::string_view text, MessageKind kind, std::string_view caption) override {
        note();
        ScriptedPrompter::showMessage(text, kind, caption);
    }
    int callsElsewhere = 0;

private:
    void note() {
        if (std::this_thread::get_id() != owner_) ++callsElsewhere;
    }
    std::thread::id owner_ = std::this_thread::get_id();
};

} // namespace

// Tells the GUI thread that a worker has ended, through a queued signal.
class WorkerEnd : public QObject {
    Q_OBJECT
signals:
    void ended();
};

class GuiThreadPrompterTest : public QObject {
    Q_OBJECT

    // Runs the work on a worker thread while the GUI thread's event loop runs, until it ends.
    template <typename Work> void runOnWorker(Work work) {
        WorkerEnd end;
        QEventLoop loop;
        connect(&end, &WorkerEnd::ended, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        std::jthread worker([&] {
            work();
            emit end.ended();
        });
        loop.exec();
    }

private slots:
    void workerQuestionsAreAnsweredOnTheGuiThreadInOrder() {
        GuiSideAnswerer answerer({Answer::Yes, Answer::Cancel, Answer::Ok});
        GuiThreadPrompter bridge(answerer);
        std::vector<Answer> answers;
        runOnWorker([&] {
            answers.push_back(bridge.askYesNo("one", "caption"));
            answers.push_back(bridge.askYesNoCancel("two"));
            bridge.showMessage("three", MessageKind::Warning);
            answers.push_back(bridge.askOkCancel("four"));
        });
        QCOMPARE(answers, (std::vector<Answer>{Answer::Yes, Answer::Cancel, Answer::Ok}));
        QCOMPARE(answerer.callsElsewhere, 0);
        const auto& events = answerer.events();
        QCOMPARE(events.size(), std::size_t{4});
        QCOMPARE(events[0].text, std::string("one"));
        QCOMPARE(events[0].caption, std::string("caption"));
        QCOMPARE(events[1].text, std::string("two"));
        QCOMPARE(events[2].text, std::string("three"));
        QCOMPARE(events[3].text, std::string("four"));
    }

    void onTheGuiThreadTheAnswererIsAskedDirectly() {
        GuiSideAnswerer answerer({Answer::No});
        GuiThreadPrompter bridge(answerer);
        // No event loop runs: a posted question would never be answered.
        QCOMPARE(bridge.askYesNoCancel("direct"), Answer::No);
        QCOMPARE(answerer.questionCount(), std::size_t{1});
        QCOMPARE(answerer.callsElsewhere, 0);
    }

    void aClosedBridgeGivesTheFallbackWithoutAsking() {
        GuiSideAnswerer answerer({Answer::Yes, Answer::Yes, Answer::Yes});
        GuiThreadPrompter bridge(answerer);
        Answer first = Answer::Ok;
        Answer second = Answer::Ok;
        // The GUI thread closes without running its loop; whether the worker's question is
        // already waiting or comes later, it gets its fallback, and the join cannot hang.
        std::jthread worker([&] {
            first = bridge.askYesNoCancel("waiting or later");
            second = bridge.askYesNo("later");
        });
        bridge.close();
        worker.join();
        QCoreApplication::processEvents();
        QCOMPARE(first, Answer::Cancel);
        QCOMPARE(second, Answer::No);
        QCOMPARE(answerer.events().size(), std::size_t{0});
        QCOMPARE(bridge.askOkCancel("on the GUI thread too"), Answer::Cancel);
    }

    void aMessageBoxAnswersAWorker() {
        quillet::MessageBoxPrompter boxes(nullptr);
        GuiThreadPrompter bridge(boxes);
        QString shown;
        // Clicks "No" in the box once it is up, as a user would.
        QTimer clicker;
        connect(&clicker, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            shown = box->text();
            box->button(QMessageBox::No)->click();
        });
        clicker.start(10);
        Answer answer = Answer::Ok;
        runOnWorker([&] { answer = bridge.askYesNoCancel("Replace the file \xC3\xA4.jpg?"); });
        QCOMPARE(answer, Answer::No);
        QCOMPARE(shown, QString::fromUtf8("Replace the file \xC3\xA4.jpg?"));
    }
};

QUILLET_GUI_TEST(GuiThreadPrompterTest)
#include "GuiThreadPrompterTest.moc"
