// The outcome of an operation that a window or the command line calls: success, a failure with
// the text to show the user, or a stop the user asked for (a Cancel in a question or a file
// dialog), which needs no message. The failure text is complete as it stands: the caller shows
// it as a message or prints it, so nothing that fails is reported as success or dropped.
#pragma once

#include <string>
#include <utility>

namespace platform {

class [[nodiscard]] Result {
public:
    // Success.
    Result() = default;
    static Result success() { return {}; }
    // A failure with the text to show; an empty text still counts as a failure.
    static Result failure(std::string message) { return Result(State::Failed, std::move(message)); }
    // The user cancelled: nothing was done and there is nothing to report.
    static Result cancelled() { return Result(State::Cancelled, {}); }

    bool ok() const { return state_ == State::Succeeded; }
    explicit operator bool() const { return ok(); }
    bool failed() const { return state_ == State::Failed; }
    bool wasCancelled() const { return state_ == State::Cancelled; }
    // The text to show for a failure; empty otherwise.
    const std::string& message() const { return message_; }

private:
    enum class State { Succeeded, Failed, Cancelled };
    Result(State state, std::string message) : state_(state), message_(std::move(message)) {}

    State state_ = State::Succeeded;
    std::string message_;
};

} // namespace platform
