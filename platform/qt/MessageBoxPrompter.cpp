/*
 * Shows each question or message as a modal QMessageBox and turns the clicked standard button into
 * an Answer. Every method goes through run(), which builds the box with an icon, buttons, a
 * caption, the text and the parent. run() makes Escape give Cancel when it is offered, or else No,
 * and returns exec()'s button code; answerOf then maps that code.
 */
#include "platform/qt/MessageBoxPrompter.h"

#include "platform/qt/QtStrings.h"

#include <QMessageBox>

namespace platform {
namespace {

// Any code not listed here, such as one for a button these boxes never offer, becomes Cancel.
platform::Answer answerOf(int button) {
    switch (button) {
    case QMessageBox::Yes:
        return platform::Answer::Yes;
    case QMessageBox::YesToAll:
        return platform::Answer::YesToAll;
    case QMessageBox::No:
        return platform::Answer::No;
    case QMessageBox::Ok:
        return platform::Answer::Ok;
    default:
        return platform::Answer::Cancel; // also the window's close button
    }
}

} // namespace

// parent_ is a QPointer, so a parent window deleted before a box opens leaves the box without a
// parent instead of pointing at freed memory.
MessageBoxPrompter::MessageBoxPrompter(QWidget* parent, QString defaultCaption)
    : parent_(parent), defaultCaption_(std::move(defaultCaption)) {}

int MessageBoxPrompter::run(int icon, int buttons, std::string_view text,
                            std::string_view caption) {
    // An empty caption falls back to defaultCaption_; the int icon and buttons are cast back to
    // Qt's enum types.
    QMessageBox box(static_cast<QMessageBox::Icon>(icon),
                    caption.empty() ? defaultCaption_ : qs(caption), qs(text),
                    static_cast<QMessageBox::StandardButtons>(buttons), parent_);
    // Escape and the close button give the safe answer, as the original boxes did.
    if (buttons & QMessageBox::Cancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if (buttons & QMessageBox::No)
        box.setEscapeButton(QMessageBox::No);
    // exec() runs a nested event loop until the box closes, so queued slots can run while the box
    // is open.
    return box.exec();
}

platform::Answer MessageBoxPrompter::askYesNo(std::string_view text, std::string_view caption) {
    const platform::Answer answer =
        answerOf(run(QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, text, caption));
    // Only Yes and No are offered, and Escape gives No; any other code, which answerOf would turn
    // into Cancel, is folded into No, so callers see only Yes or No.
    return answer == platform::Answer::Yes ? answer : platform::Answer::No;
}

platform::Answer MessageBoxPrompter::askYesNoCancel(std::string_view text,
                                                    std::string_view caption) {
    return answerOf(run(QMessageBox::Question,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, text, caption));
}

platform::Answer MessageBoxPrompter::askYesAllNoCancel(std::string_view text,
                                                       std::string_view caption) {
    return answerOf(
        run(QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::Cancel, text,
            caption));
}

platform::Answer MessageBoxPrompter::askOkCancel(std::string_view text, std::string_view caption) {
    // Information icon rather than Question; Escape gives Cancel.
    return answerOf(
        run(QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel, text, caption));
}

void MessageBoxPrompter::showMessage(std::string_view text, platform::MessageKind kind,
                                     std::string_view caption) {
    // Error shows Critical and Warning shows Warning; every other kind shows Information, with a
    // single Ok button.
    const int icon = kind == platform::MessageKind::Error     ? QMessageBox::Critical
                     : kind == platform::MessageKind::Warning ? QMessageBox::Warning
                                                              : QMessageBox::Information;
    run(icon, QMessageBox::Ok, text, caption);
}

} // namespace platform
