// The help assistant's topics and the rules of when it opens by itself. The window is the
// main window's; what it shows and when is decided here, without a window.
#pragma once

#include <string>
#include <vector>

namespace quillet {

struct HelpTopic {
    std::string title; // the link text
    std::string page;  // the help page it opens
};

// The topics of the mode in the build language, in their order (at most ten).
std::vector<HelpTopic> helpTopics(bool showMode);

// The assistant's state: whether it starts by itself (setting Help-Assistant), whether the user
// closed it with its Close button since the last mode switch, and whether it is open.
struct HelpAssistantState {
    bool autoStart = true;
    bool dismissed = false;
    bool open = false;
};

// Offered after the idle time: only in the main instance, when none is open, auto-start is on
// and the user did not close it since the last mode switch.
bool shouldOfferHelpAssistant(const HelpAssistantState& state, bool folderWindowMode);

} // namespace quillet
