// The bridge between work on a worker thread and the GUI thread for questions and messages.
// The work calls this prompter on its own thread; each question is carried over to the GUI
// thread, answered there by the answerer (message boxes in the program, a script in tests),
// and the worker waits for the answer. Called on the GUI thread, it asks the answerer directly.
//
// Everything the two threads share sits behind one std::mutex; the Qt event only wakes the GUI
// thread up, and the answer travels back through a std::promise.
#pragma once

#include "platform/ui/Prompter.h"

#include <QObject>

#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class GuiThreadPrompter : public QObject, public platform::Prompter {
    Q_OBJECT

public:
    // Made on the GUI thread; the answerer is called only there and must outlive the bridge.
    explicit GuiThreadPrompter(platform::Prompter& answerer, QObject* parent = nullptr);
    // Closes the bridge. The work that uses it must have ended before it goes.
    ~GuiThreadPrompter() override;

    platform::Answer askYesNo(std::string_view text, std::string_view caption = {}) override;
    platform::Answer askYesNoCancel(std::string_view text, std::string_view caption = {}) override;
    platform::Answer askOkCancel(std::string_view text, std::string_view caption = {}) override;
    platform::Answer askYesAllNoCancel(std::string_view text,
                                       std::string_view caption = {}) override;
    void showMessage(std::string_view text,
                     platform::MessageKind kind = platform::MessageKind::Information,
                     std::string_view caption = {}) override;

    // From now on every question waiting or still to come gets its fallback answer (No for
    // Yes/No, Cancel otherwise) without being asked, and messages are dropped: what a window
    // calls before it waits for its worker to end, so that the wait can never deadlock.
    void close();

signals:
    void questionWaiting();

private:
    enum class Kind { YesNo, YesNoCancel, YesAllNoCancel, OkCancel, Message };
    struct Question {
        Kind kind = Kind::Message;
        std::string text;
        std::string caption;
        platform::MessageKind messageKind = platform::MessageKind::Information;
        std::promise<platform::Answer> answer;
    };

    platform::Answer ask(Kind kind, std::string_view text, std::string_view caption,
                         platform::MessageKind messageKind = platform::MessageKind::Information);
    platform::Answer answerHere(const Question& question);
    static platform::Answer fallback(Kind kind);
    void answerWaitingQuestions();

    platform::Prompter& answerer_;
    const std::thread::id guiThread_;
    std::mutex mutex_;
    std::deque<Question> waiting_; // guarded by mutex_
    bool closed_ = false;          // guarded by mutex_
};

} // namespace platform
