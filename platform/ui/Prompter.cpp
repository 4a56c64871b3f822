/*
 * Implements the scripted and command-line prompters. Every ScriptedPrompter question goes through
 * next, which takes the oldest queued answer, or else the question's fallback, and records what
 * was asked. Messages are recorded with Ok and use no answer. CommandLinePrompter answers each
 * question from its one flag and echoes the question and answer to standard error.
 */
#include "platform/ui/Prompter.h"
#include "platform/text/PlatformTexts.h"

#include <algorithm>
#include <iostream>

namespace platform {

Answer ScriptedPrompter::next(Kind kind, std::string_view text, std::string_view caption,
                              Answer fallback) {
    // With the script used up the fallback stands, and the event is still recorded.
    Answer answer = fallback;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    events_.push_back(Event{kind, std::string(text), std::string(caption), answer});
    return answer;
}

Answer ScriptedPrompter::askYesNo(std::string_view text, std::string_view caption) {
    return next(Kind::YesNo, text, caption, Answer::No);
}
Answer ScriptedPrompter::askYesNoCancel(std::string_view text, std::string_view caption) {
    return next(Kind::YesNoCancel, text, caption, Answer::Cancel);
}
Answer ScriptedPrompter::askOkCancel(std::string_view text, std::string_view caption) {
    return next(Kind::OkCancel, text, caption, Answer::Cancel);
}
Answer ScriptedPrompter::askYesAllNoCancel(std::string_view text, std::string_view caption) {
    return next(Kind::YesAllNoCancel, text, caption, Answer::Cancel);
}
void ScriptedPrompter::showMessage(std::string_view text, MessageKind, std::string_view caption) {
    events_.push_back(Event{Kind::Message, std::string(text), std::string(caption), Answer::Ok});
}

// Counts every recorded event that is not a message; messageCount is the rest, so two questions
// and one message give 2 and 1.
std::size_t ScriptedPrompter::questionCount() const {
    return static_cast<std::size_t>(std::count_if(
        events_.begin(), events_.end(), [](const Event& e) { return e.kind != Kind::Message; }));
}
std::size_t ScriptedPrompter::messageCount() const {
    return events_.size() - questionCount();
}

Answer CommandLinePrompter::report(std::string_view text, Answer answer) {
    // Yes and Ok print the yes text; No and Cancel print the no text.
    const bool yes = answer == Answer::Yes || answer == Answer::Ok;
    std::cerr << text << "\n  -> "
              << platformText(yes ? PlatformText::PromptAnsweredYes
                                  : PlatformText::PromptAnsweredNo)
              << '\n';
    return answer;
}

Answer CommandLinePrompter::askYesNo(std::string_view text, std::string_view) {
    return report(text, yes_ ? Answer::Yes : Answer::No);
}
// Never returns Cancel here: without --yes the answer is No. askYesAllNoCancel reaches this
// through the base class, so the command line never answers YesToAll.
Answer CommandLinePrompter::askYesNoCancel(std::string_view text, std::string_view) {
    return report(text, yes_ ? Answer::Yes : Answer::No);
}
Answer CommandLinePrompter::askOkCancel(std::string_view text, std::string_view) {
    return report(text, yes_ ? Answer::Ok : Answer::Cancel);
}
void CommandLinePrompter::showMessage(std::string_view text, MessageKind kind, std::string_view) {
    // Information messages get no prefix.
    if (kind == MessageKind::Error || kind == MessageKind::Warning)
        std::cerr << platformText(kind == MessageKind::Error ? PlatformText::PromptError
                                                             : PlatformText::PromptWarning)
                  << ": ";
    std::cerr << text << '\n';
}

} // namespace platform
