// The publishing commands in the program: "Create Html Web Show..." (32847, show mode only)
// takes the show's GIF and JPEG images, runs the web show assistant, stores its values on
// Finish, generates the pages on a worker behind a progress dialog whose Cancel stops the run,
// and opens the index page with the desktop's opener.
#pragma once

#include "editor/gui/publish/WebAssistant.h"

#include <functional>
#include <string_view>

namespace platform {
class Launcher;
class Prompter;
} // namespace platform

namespace quillet {

class CMainFrame;
class CQuilletApp;

struct PublishWindows {
    // Runs the assistant (exec() when empty); true when it ended with Finish.
    std::function<bool(WebAssistant& assistant)> runAssistant;
    // The assistant's file, folder and colour dialogs (the desktop's when empty).
    WebAssistantHooks assistantHooks;
    // Messages, questions and the copy's count (message boxes when nullptr).
    platform::Prompter* prompter = nullptr;
    // Starts the graphics editor and opens the index page (the desktop's when nullptr).
    platform::Launcher* launcher = nullptr;
};

// Registers the publishing commands with the main window. `openHelp` opens a help page by name.
void registerPublishCommands(CMainFrame& frame, CQuilletApp& app,
                             std::function<void(std::string_view page)> openHelp,
                             PublishWindows windows = {});

} // namespace quillet
