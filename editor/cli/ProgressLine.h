// The progress line of the long commands: "Scrambling 3/10 photo.jpg" redrawn in place on
// standard error, only when standard error is a terminal (a pipe or a log file gets nothing),
// and cleared again when the command ends, so that the command's own output stands alone.
#pragma once

#include "platform/ui/Progress.h"
#include "platform/ui/Prompter.h"

#include <string>

namespace quillet::cli {

class ProgressLine {
public:
    explicit ProgressLine(std::string action);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // What the command hands to the operation: reports draw the line; it never stops.
    platform::WorkControl control();
    // Clears the line before the command prints its result (the destructor does it too).
    void finish();

    // The line's text for a report, fitted into width columns.
    static std::string text(std::string_view action, const platform::Progress& progress,
                            std::size_t width);

private:
    void draw(const platform::Progress& progress);

    std::string action_;
    bool terminal_ = false;
    bool drawn_ = false;
};

// Passes questions and messages on, clearing the progress line first, so that a message
// printed in the middle of a run starts on a clean line.
class PromptAfterProgressLine : public platform::Prompter {
public:
    PromptAfterProgressLine(ProgressLine& line, platform::Prompter& inner)
        : line_(line), inner_(inner) {}
    platform::Answer askYesNo(std::string_view text, std::string_view caption = {}) override;
    platform::Answer askYesNoCancel(std::string_view text, std::string_view caption = {}) override;
    platform::Answer askOkCancel(std::string_view text, std::string_view caption = {}) override;
    void showMessage(std::string_view text,
                     platform::MessageKind kind = platform::MessageKind::Information,
                     std::string_view caption = {}) override;

private:
    ProgressLine& line_;
    platform::Prompter& inner_;
};

} // namespace quillet::cli
