// The scrambler's two commands in the program: "Scramble the files in a folder..." (32837) and
// "Descramble the files in a folder..." (32838). Each opens the scrambler dialog with its
// direction preset, then works on the folder on a worker behind a progress dialog whose Cancel
// stops the run (a file is written whole under its new name or not at all), shows the count,
// and refreshes the grid when it shows that folder.
#pragma once

#include "editor/scrambler/ScramblerDialogs.h"

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace platform {
class Prompter;
}

namespace quillet {

class CMainFrame;
class CQuilletApp;

struct ScramblerWindows {
    // The scrambler dialog for a command: the data it was closed with, nullopt on Cancel.
    std::function<std::optional<ScramblerDialogData>(int command)> askScrambler;
    // Messages and counts of the run (message boxes when empty).
    platform::Prompter* prompter = nullptr;
};

// Registers both commands with the main window. `openHelp` opens a help page by name.
void registerScramblerCommands(CMainFrame& frame, CQuilletApp& app,
                               std::function<void(std::string_view page)> openHelp,
                               ScramblerWindows windows = {});

// Runs the command's work on a worker while a progress dialog over `parent` shows the files
// done; returns the count.
int runScramblerWithProgress(QWidget* parent, const ScramblerDialogData& data,
                             platform::Prompter& prompter);

} // namespace quillet
