// The prompter the main window's document keeps for its life.
#pragma once

#include "editor/gui/common/MessageBoxPrompter.h"
#include "platform/ui/Prompter.h"

namespace quillet {

// Message boxes over the main window, or whatever was put in their place.
class ForwardingPrompter : public platform::Prompter {
public:
    // Message boxes are parented to the given widget; they are used whenever no other target is
    // set.
    explicit ForwardingPrompter(QWidget* parent) : boxes_(parent) {}
    void setTarget(platform::Prompter* target) { target_ = target; }

    platform::Answer askYesNo(std::string_view text, std::string_view caption) override {
        return target().askYesNo(text, caption);
    }
    platform::Answer askYesNoCancel(std::string_view text, std::string_view caption) override {
        return target().askYesNoCancel(text, caption);
    }
    platform::Answer askOkCancel(std::string_view text, std::string_view caption) override {
        return target().askOkCancel(text, caption);
    }
    platform::Answer askYesAllNoCancel(std::string_view text, std::string_view caption) override {
        return target().askYesAllNoCancel(text, caption);
    }
    void showMessage(std::string_view text, platform::MessageKind kind,
                     std::string_view caption) override {
        target().showMessage(text, kind, caption);
    }

private:
    // Every question and message goes through here, so a target set or cleared at any time takes
    // effect on the next call: with target_ null (including after setTarget(nullptr)) the message
    // boxes answer.
    platform::Prompter& target() { return target_ ? *target_ : boxes_; }

    MessageBoxPrompter boxes_;
    // Not owned: whoever sets it must keep it alive until it is replaced or cleared.
    platform::Prompter* target_ = nullptr;
};

} // namespace quillet
