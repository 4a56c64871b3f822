// The program's answerer: each question and message as a modal message box over the parent
// window. It runs on the GUI thread only; work on a worker reaches it through
// GuiThreadPrompter.
#pragma once

#include "platform/ui/Prompter.h"

#include <QPointer>
#include <QWidget>

namespace platform {

class MessageBoxPrompter : public platform::Prompter {
public:
    // The caption of a box that is given none (the program's name).
    MessageBoxPrompter(QWidget* parent, QString defaultCaption);

    platform::Answer askYesNo(std::string_view text, std::string_view caption = {}) override;
    platform::Answer askYesNoCancel(std::string_view text, std::string_view caption = {}) override;
    platform::Answer askOkCancel(std::string_view text, std::string_view caption = {}) override;
    platform::Answer askYesAllNoCancel(std::string_view text,
                                       std::string_view caption = {}) override;
    void showMessage(std::string_view text,
                     platform::MessageKind kind = platform::MessageKind::Information,
                     std::string_view caption = {}) override;

private:
    int run(int icon, int buttons, std::string_view text, std::string_view caption);

    QPointer<QWidget> parent_;
    QString defaultCaption_;
};

} // namespace platform
