// The windows' prompter: questions and messages as message boxes on the GUI thread. Called
// from a worker, it blocks that worker until the GUI thread has the answer.
#pragma once

#include "platform/ui/Prompter.h"

#include <QPointer>
#include <QWidget>

namespace tessel::gui {

inline constexpr const char* kProgramCaption = "Orvane-Skin-Compiler";

class GuiPrompter : public platform::Prompter {
public:
    explicit GuiPrompter(QWidget* parent) : parent_(parent) {}
    platform::Answer askYesNo(std::string_view text, std::string_view caption = {}) override;
    platform::Answer askYesNoCancel(std::string_view text, std::string_view caption = {}) override;
    platform::Answer askOkCancel(std::string_view text, std::string_view caption = {}) override;
    void showMessage(std::string_view text,
                     platform::MessageKind kind = platform::MessageKind::Information,
                     std::string_view caption = {}) override;

private:
    enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };
    platform::Answer ask(Buttons buttons, platform::MessageKind kind, std::string_view text,
                         std::string_view caption);
    platform::Answer askHere(Buttons buttons, platform::MessageKind kind, const QString& text,
                             const QString& caption);
    QPointer<QWidget> parent_;
};

} // namespace tessel::gui
