// Questions and messages that an algorithm raises in the middle of its work. The GUI answers
// them with message boxes, tests with a script, the command line from its flags.
//
// Thread contract: a prompter is called on the thread that runs the work, and each call
// returns only when the answer is known. Work that runs on a worker thread behind a window gets
// a prompter that carries each question over to the GUI thread and blocks the worker until the
// GUI thread has the answer (platform::GuiThreadPrompter, in platform/qt); on the GUI thread
// itself it asks directly. So the GUI thread must never wait for a worker that may ask something:
// it requests the stop and learns of the end by a posted notice (or closes the bridge first, which
// answers every later question with its fallback). The implementations here hold no shared state
// and serve one thread at a time.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Answer { Ok, Cancel, Yes, No, YesToAll };
enum class MessageKind { Information, Warning, Error };

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer askYesNo(std::string_view text, std::string_view caption = {}) = 0;
    virtual Answer askYesNoCancel(std::string_view text, std::string_view caption = {}) = 0;
    virtual Answer askOkCancel(std::string_view text, std::string_view caption = {}) = 0;
    virtual void showMessage(std::string_view text, MessageKind kind = MessageKind::Information,
                             std::string_view caption = {}) = 0;
    // A question about one of several files: Yes, Yes to all (the same for the rest), No or
    // Cancel (stop). A prompter without the fourth answer asks Yes/No/Cancel.
    virtual Answer askYesAllNoCancel(std::string_view text, std::string_view caption = {}) {
        return askYesNoCancel(text, caption);
    }
};

// Answers from a prepared script and records everything it was asked or shown.
class ScriptedPrompter : public Prompter {
public:
    enum class Kind { YesNo, YesNoCancel, OkCancel, Message, YesAllNoCancel };
    struct Event {
        Kind kind;
        std::string text;
        std::string caption;
        Answer answer; // Ok for messages
    };

    // Answers are used in order; when they run out, fallback answers (Cancel, or No for a
    // Yes/No question) and the event is still recorded.
    explicit ScriptedPrompter(std::vector<Answer> answers = {})
        : answers_(answers.begin(), answers.end()) {}
    void queue(Answer answer) { answers_.push_back(answer); }

    Answer askYesNo(std::string_view text, std::string_view caption = {}) override;
    Answer askYesNoCancel(std::string_view text, std::string_view caption = {}) override;
    Answer askOkCancel(std::string_view text, std::string_view caption = {}) override;
    void showMessage(std::string_view text, MessageKind kind = MessageKind::Information,
                     std::string_view caption = {}) override;
    Answer askYesAllNoCancel(std::string_view text, std::string_view caption = {}) override;

    const std::vector<Event>& events() const { return events_; }
    std::size_t questionCount() const;
    std::size_t messageCount() const;

private:
    Answer next(Kind kind, std::string_view text, std::string_view caption, Answer fallback);

    std::deque<Answer> answers_;
    std::vector<Event> events_;
};

// For command-line programs: every question gets the answer given by --yes or --no (No when
// neither was given, so that nothing is overwritten unasked); messages go to standard error.
class CommandLinePrompter : public Prompter {
public:
    explicit CommandLinePrompter(bool answerYes) : yes_(answerYes) {}
    Answer askYesNo(std::string_view text, std::string_view caption = {}) override;
    Answer askYesNoCancel(std::string_view text, std::string_view caption = {}) override;
    Answer askOkCancel(std::string_view text, std::string_view caption = {}) override;
    void showMessage(std::string_view text, MessageKind kind = MessageKind::Information,
                     std::string_view caption = {}) override;

private:
    Answer report(std::string_view text, Answer answer);
    bool yes_;
};

} // namespace platform
