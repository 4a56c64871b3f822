// The tip of the day (dialog 240): one tip of the tips file after the other, back to the tips
// already shown, and the "Show Tips on StartUp" box. Closing keeps the read position for the
// next time; Close (OK) also keeps the box.
#pragma once

#include "editor/app/TipHistory.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quillet {

class CQuilletApp;
class CTipOfTheDay;

class TipOfTheDayDialog : public QDialog {
    Q_OBJECT
public:
    // tips is open (CTipOfTheDay::open succeeded); the dialog shows its next tip at once.
    explicit TipOfTheDayDialog(CTipOfTheDay& tips, QWidget* parent = nullptr);

    QString tipText() const;
    QCheckBox* showAtStartupBox() const { return showAtStartup_; }
    QPushButton* previousButton() const { return previous_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* closeButton() const { return close_; }

    void done(int result) override;

private:
    void showTip(const std::string& tip);

    CTipOfTheDay& tips_;
    TipHistory history_;
    QLabel* text_ = nullptr;
    QCheckBox* showAtStartup_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* close_ = nullptr;
};

// The tip dialog over the parent, on the program's tips file; a missing file gets its message
// instead.
void showTipOfTheDay(QWidget* parent, CQuilletApp& app);

// Whether the program offers the tip at start: the user left "Show Tips on StartUp" on, the
// start-up logo was not switched off, and this process is not a folder window.
bool tipOfTheDayShowsAtStart(const CQuilletApp& app);

} // namespace quillet
