/*
 * Draws a one-line progress report on standard error and clears it again, and wraps a prompter so
 * that its questions appear on a clean line. ProgressLine decides once, at construction, whether
 * standard error is a terminal; if it is not, control returns an empty WorkControl and nothing is
 * drawn. Each report redraws the whole line in place. drawn_ records whether there is anything to
 * clear, so finish may be called several times, including by the destructor.
 */
#include "editor/cli/ProgressLine.h"

#include "platform/text/Paths.h"

#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quillet::cli {
namespace {

std::size_t terminalWidth() {
    winsize size{};
    // Asks the terminal behind standard error for its column count. If the call fails or reports 0
    // columns, 80 is assumed.
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

} // namespace

ProgressLine::ProgressLine(std::string action)
    : action_(std::move(action)), terminal_(::isatty(STDERR_FILENO) == 1) {}

ProgressLine::~ProgressLine() {
    finish();
}

platform::WorkControl ProgressLine::control() {
    // The callback captures this, so the control must not be used after the ProgressLine is
    // destroyed.
    if (!terminal_) return {};
    return {{}, [this](const platform::Progress& progress) { draw(progress); }};
}

std::string ProgressLine::text(std::string_view action, const platform::Progress& progress,
                               std::size_t width) {
    std::string line(action);
    line += ' ';
    line += std::to_string(progress.done);
    // Action "Scrambling", done 3, total 10 and current "/a/photo.jpg" give "Scrambling 3/10
    // photo.jpg". With total 0 the line is only "Scrambling 3".
    if (progress.total > 0) line += '/' + std::to_string(progress.total);
    if (!progress.current.empty()) line += ' ' + platform::fileNamePart(progress.current);
    // A file name is outside input: control characters would reach the terminal as commands.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    // One column stays free so that the cursor never wraps onto a new line. The name is cut
    // at a character boundary (UTF-8 continuation bytes are not counted as columns).
    std::size_t columns = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;
        // Only lead bytes are counted. At the width-th character the line is cut just before it,
        // so width 80 keeps 79 characters and width 1 keeps none.
        if (++columns >= width) {
            line.resize(i);
            break;
        }
    }
    return line;
}

void ProgressLine::draw(const platform::Progress& progress) {
    const std::string line = text(action_, progress, terminalWidth());
    // The carriage return goes back to column 0 and ESC [K erases to the end of the line, so a
    // shorter report leaves no tail of a longer earlier one.
    std::fprintf(stderr, "\r\033[K%s", line.c_str());
    std::fflush(stderr);
    drawn_ = true;
}

void ProgressLine::finish() {
    if (!drawn_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
}

platform::Answer PromptAfterProgressLine::askYesNo(std::string_view text,
                                                   std::string_view caption) {
    // The line is cleared before passing on; the next progress report draws it again.
    line_.finish();
    return inner_.askYesNo(text, caption);
}

platform::Answer PromptAfterProgressLine::askYesNoCancel(std::string_view text,
                                                         std::string_view caption) {
    line_.finish();
    return inner_.askYesNoCancel(text, caption);
}

platform::Answer PromptAfterProgressLine::askOkCancel(std::string_view text,
                                                      std::string_view caption) {
    line_.finish();
    return inner_.askOkCancel(text, caption);
}

void PromptAfterProgressLine::showMessage(std::string_view text, platform::MessageKind kind,
                                          std::string_view caption) {
    line_.finish();
    inner_.showMessage(text, kind, caption);
}

} // namespace quillet::cli
