/*
 * Carries each question from a worker thread to the GUI thread and carries the answer back. On the
 * thread that built the object, ask() calls the answerer directly. On any other thread it queues a
 * Question under mutex_, emits questionWaiting, and blocks on the question's future. The queued
 * slot answerWaitingQuestions then drains the queue on the GUI thread and sets each promise.
 * close() marks the bridge closed and gives every queued question its fallback, so no worker stays
 * blocked; every later call gets its fallback at once.
 */
#include "platform/qt/GuiThreadPrompter.h"

namespace platform {

using platform::Answer;

// The thread that runs the constructor is the one ask() compares against guiThread_, so the bridge
// must be built on the GUI thread.
GuiThreadPrompter::GuiThreadPrompter(platform::Prompter& answerer, QObject* parent)
    : QObject(parent), answerer_(answerer), guiThread_(std::this_thread::get_id()) {
    // Queued: the slot runs in the GUI thread's event loop whatever thread emits.
    connect(this, &GuiThreadPrompter::questionWaiting, this,
            &GuiThreadPrompter::answerWaitingQuestions, Qt::QueuedConnection);
}

// Closing first sets every pending promise; an unset promise destroyed here would make the
// worker's get() throw broken_promise.
GuiThreadPrompter::~GuiThreadPrompter() {
    close();
}

Answer GuiThreadPrompter::askYesNo(std::string_view text, std::string_view caption) {
    return ask(Kind::YesNo, text, caption);
}

Answer GuiThreadPrompter::askYesNoCancel(std::string_view text, std::string_view caption) {
    return ask(Kind::YesNoCancel, text, caption);
}

Answer GuiThreadPrompter::askYesAllNoCancel(std::string_view text, std::string_view caption) {
    return ask(Kind::YesAllNoCancel, text, caption);
}

Answer GuiThreadPrompter::askOkCancel(std::string_view text, std::string_view caption) {
    return ask(Kind::OkCancel, text, caption);
}

void GuiThreadPrompter::showMessage(std::string_view text, platform::MessageKind kind,
                                    std::string_view caption) {
    ask(Kind::Message, text, caption, kind);
}

// The answer given without asking: No for Yes/No, Ok for a message, and Cancel for the three kinds
// that offer Cancel.
Answer GuiThreadPrompter::fallback(Kind kind) {
    switch (kind) {
    case Kind::YesNo:
        return Answer::No;
    case Kind::Message:
        return Answer::Ok;
    case Kind::YesNoCancel:
    case Kind::YesAllNoCancel:
    case Kind::OkCancel:
        break;
    }
    return Answer::Cancel;
}

// A message gets no answer from the answerer, so Ok is returned for it; showMessage discards it
// anyway.
Answer GuiThreadPrompter::answerHere(const Question& question) {
    switch (question.kind) {
    case Kind::YesNo:
        return answerer_.askYesNo(question.text, question.caption);
    case Kind::YesNoCancel:
        return answerer_.askYesNoCancel(question.text, question.caption);
    case Kind::YesAllNoCancel:
        return answerer_.askYesAllNoCancel(question.text, question.caption);
    case Kind::OkCancel:
        return answerer_.askOkCancel(question.text, question.caption);
    case Kind::Message:
        answerer_.showMessage(question.text, question.messageKind, question.caption);
        break;
    }
    return Answer::Ok;
}

Answer GuiThreadPrompter::ask(Kind kind, std::string_view text, std::string_view caption,
                              platform::MessageKind messageKind) {
    // Owned copies, because the Question is moved into waiting_ and read later on the GUI thread.
    Question question{kind, std::string(text), std::string(caption), messageKind, {}};
    if (std::this_thread::get_id() == guiThread_) {
        {
            std::lock_guard lock(mutex_);
            // The lock is released before answerHere, because the answerer may run a nested event
            // loop in which answerWaitingQuestions locks the same non-recursive mutex.
            if (closed_) return fallback(kind);
        }
        return answerHere(question);
    }
    // get_future must come before the move into waiting_, because a moved-from promise has no
    // shared state.
    std::future<Answer> answer = question.answer.get_future();
    {
        std::lock_guard lock(mutex_);
        // The check and the push share one lock with close(), so each question is either refused
        // here or swapped out by close(); none can wait unanswered after closing.
        if (closed_) return fallback(kind);
        waiting_.push_back(std::move(question));
    }
    // Emitted outside the lock. One slot call drains every question waiting, so later calls may
    // find the deque empty and return.
    emit questionWaiting();
    return answer.get();
}

void GuiThreadPrompter::answerWaitingQuestions() {
    for (;;) {
        Question question;
        {
            std::lock_guard lock(mutex_);
            if (waiting_.empty()) return;
            question = std::move(waiting_.front());
            waiting_.pop_front();
        }
        // The answerer may run a nested event loop (a message box does); a question posted
        // meanwhile is taken by the next call, in order, as the worker waits for this one.
        question.answer.set_value(answerHere(question));
    }
}

// The deque is swapped out under the lock and its promises are set after unlocking, which wakes
// each blocked worker with its fallback.
void GuiThreadPrompter::close() {
    std::deque<Question> unanswered;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        unanswered.swap(waiting_);
    }
    for (Question& question : unanswered)
        question.answer.set_value(fallback(question.kind));
}

} // namespace platform
