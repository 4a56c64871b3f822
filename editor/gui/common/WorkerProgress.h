// Long work of a window on a worker thread, behind a progress dialog: the window stays
// responsive, Cancel asks the work to stop, and the work's questions and messages reach the
// prompter on the GUI thread.
#pragma once

#include "platform/ui/Progress.h"
#include "platform/ui/Prompter.h"

#include <QString>

#include <functional>

class QWidget;

namespace quillet {

// Runs `work` on a worker thread while a window-modal progress dialog over `parent` with the
// label shows how far it is; Cancel asks the work to stop. The work asks through the prompter
// it is given, whose questions reach `prompter` on this thread. Returns when the work has ended.
void runWithProgress(QWidget* parent, const QString& label, platform::Prompter& prompter,
                     const std::function<void(platform::Prompter& prompter,
                                              const platform::WorkControl& work)>& work);

// The same with a label that follows the work: `describe` gets each report and the seconds
// since the work began (for the time left), on this thread.
using ProgressLabel = std::function<QString(std::size_t done, std::size_t total, double seconds)>;
void runWithProgress(QWidget* parent, const QString& label, platform::Prompter& prompter,
                     const std::function<void(platform::Prompter& prompter,
                                              const platform::WorkControl& work)>& work,
                     const ProgressLabel& describe);

} // namespace quillet
