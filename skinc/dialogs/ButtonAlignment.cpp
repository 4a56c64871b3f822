/*
 * Lines up the marked skin buttons in one row at a shared y, stepping x by a fixed spacing in the
 * order kSteps gives. openAlignment prefills the dialog values from the project's remembered
 * alignment, or from the first button and a default spacing. alignButtons checks the values, moves
 * each marked button and stores the values back in the project for the next opening.
 */
#include "skinc/dialogs/ButtonAlignment.h"

#include "skinc/res/Strings.h"

namespace tessel {
namespace {

// button indexes project.buttons; advances says whether the running x moves on after this step.
struct AlignStep {
    std::size_t button;
    AlignMark mark;
    bool advances;
};

// The walk: the speaker-on step keeps the running x, so both speaker buttons share it.
constexpr AlignStep kSteps[] = {
    {kSpeakerOnButton, AlignMark::Speaker, false},
    {kSpeakerOffButton, AlignMark::Speaker, true},
    {5, AlignMark::Info, true},
    {0, AlignMark::First, true},
    {1, AlignMark::Back, true},
    {2, AlignMark::Stop, true},
    {3, AlignMark::Next, true},
    {4, AlignMark::Last, true},
    {7, AlignMark::Menu, true},
    {6, AlignMark::Minimise, true},
    {8, AlignMark::Close, true},
};

constexpr int kFirstXMinimum = -635;
constexpr int kFirstXMaximum = 630;
constexpr int kButtonXLimit = 635;
constexpr int kMinimumSpacing = 10;

} // namespace

// Gives the button of the advancing step for a mark, which for Speaker is the speaker-off button;
// 0 when no step matches.
std::size_t alignMarkButton(AlignMark mark) {
    for (const AlignStep& step : kSteps)
        if (step.mark == mark && step.advances) return step.button;
    return 0;
}

AlignData openAlignment(const CSkinProject& project) {
    AlignData data;
    const bool remembered = project.alignFirstX != kAlignmentNotSet;
    // Without a remembered x, the first entry of buttons supplies the start, so buttons must not
    // be empty.
    data.x = remembered ? project.alignFirstX : project.buttons[0].left;
    data.y = project.alignY != kAlignmentNotSet ? project.alignY : project.buttons[0].top;
    data.spacing =
        project.alignSpacing != kAlignmentNotSet ? project.alignSpacing : kDefaultAlignSpacing;
    return data;
}

bool alignButtons(const AlignData& data, CSkinProject& project, platform::Prompter& prompter) {
    if (!data.leaveX) {
        // These range checks apply only when x is being placed; with leaveX only y changes.
        if (data.x < kFirstXMinimum || data.x > kFirstXMaximum) {
            prompter.showMessage(text(kXPositionOutOfRange), platform::MessageKind::Error);
            return false;
        }
        if (data.spacing < kMinimumSpacing) {
            prompter.showMessage(text(kSpacingTooSmall), platform::MessageKind::Error);
            return false;
        }
    }
    int runningX = data.x;
    for (const AlignStep& step : kSteps) {
        if (!data.isMarked(step.mark)) continue;
        CSkinButton& button = project.buttons[step.button];
        // Example with every step marked, x 600 and spacing 20: both speaker buttons go to 600 and
        // Info to 620. The First button would land at 640, beyond 635, so it draws a warning and
        // keeps both its x and y. The running x still advances past it.
        if (!data.leaveX && (runningX < -kButtonXLimit || runningX > kButtonXLimit)) {
            prompter.showMessage(
                textWithAll(kButtonOutsidePermittedArea, {std::to_string(runningX)}),
                platform::MessageKind::Warning);
        } else {
            button.top = data.y;
            if (!data.leaveX) button.left = runningX;
        }
        // Unmarked steps were skipped above before this line, so they leave no gap in the row.
        if (step.advances && !data.leaveX) runningX += data.spacing;
    }
    // The values are remembered even when some buttons were refused, and the project is marked as
    // changed.
    project.alignFirstX = data.x;
    project.alignY = data.y;
    project.alignSpacing = data.spacing;
    project.modified = true;
    return true;
}

} // namespace tessel
