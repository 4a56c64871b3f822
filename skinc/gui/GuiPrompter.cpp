/*
 * Shows the prompter's questions and messages as Qt message boxes. The four public calls each map
 * to a button set and pass through ask, which converts the UTF-8 texts. On the GUI thread ask
 * shows the box directly; from any other thread it hands the box to the GUI thread and blocks
 * until the answer comes back. askHere builds the box, picks its icon and turns the pressed button
 * into an Answer.
 */
#include "skinc/gui/GuiPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace tessel::gui {

using platform::Answer;

Answer GuiPrompter::askYesNo(std::string_view text, std::string_view caption) {
    return ask(Buttons::YesNo, platform::MessageKind::Information, text, caption);
}
Answer GuiPrompter::askYesNoCancel(std::string_view text, std::string_view caption) {
    return ask(Buttons::YesNoCancel, platform::MessageKind::Information, text, caption);
}
Answer GuiPrompter::askOkCancel(std::string_view text, std::string_view caption) {
    return ask(Buttons::OkCancel, platform::MessageKind::Information, text, caption);
}
void GuiPrompter::showMessage(std::string_view text, platform::MessageKind kind,
                              std::string_view caption) {
    // A message has only OK, so its answer is dropped.
    ask(Buttons::Ok, kind, text, caption);
}

Answer GuiPrompter::ask(Buttons buttons, platform::MessageKind kind, std::string_view text,
                        std::string_view caption) {
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QString qcaption =
        caption.empty() ? QString::fromLatin1(kProgramCaption)
                        : QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
    // The direct path must come first, because a blocking queued call made from the GUI thread
    // itself would wait on its own event loop and never return.
    if (QThread::currentThread() == qApp->thread()) return askHere(buttons, kind, qtext, qcaption);
    // A worker waits here while the GUI thread shows the box.
    Answer answer = Answer::Cancel;
    // The blocking connection keeps the worker waiting until the lambda has run, so capturing
    // answer and the two texts by reference stays within their lifetime.
    QMetaObject::invokeMethod(
        qApp, [&] { answer = askHere(buttons, kind, qtext, qcaption); },
        Qt::BlockingQueuedConnection);
    return answer;
}

Answer GuiPrompter::askHere(Buttons buttons, platform::MessageKind kind, const QString& text,
                            const QString& caption) {
    // parent_ is a QPointer, so a deleted parent reads as null and the box is then shown without
    // an owner window.
    QMessageBox box(parent_);
    box.setWindowTitle(caption);
    box.setText(text);
    // Any box that offers a choice gets the question icon; the kind only chooses the icon of a
    // plain message.
    box.setIcon(buttons != Buttons::Ok                   ? QMessageBox::Question
                : kind == platform::MessageKind::Error   ? QMessageBox::Critical
                : kind == platform::MessageKind::Warning ? QMessageBox::Warning
                                                         : QMessageBox::Information);
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        // A box closed without a button, for example with Escape, lands here. A Yes/No box, which
        // has no Cancel, reads as No; every other box reads as Cancel.
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

} // namespace tessel::gui
