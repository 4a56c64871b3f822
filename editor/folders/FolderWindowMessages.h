// What the main window and its folder windows tell each other. Every running instance of the
// editor hears every message (they travel on the per-user instance bus); each decides from the
// window number or the folder whether a message is meant for it.
#pragma once

#include <cstdint>
#include <string>

namespace quillet {

// The values travel between processes: never renumber, only add.
enum class FolderMessageKind : std::uint16_t {
    Minimize = 1,     // window: minimise when it is this window
    MinimizeAll = 2,  // every folder window minimises
    Arrange = 3,      // window, x, y: when it is this window, move it to (x, y) and show it
    ArrangeAll = 4,   // every folder window shows itself normal
    Close = 5,        // window: when it is this window, close
    CloseAll = 6,     // every folder window closes
    Show = 7,         // window: when it is this window, bring it to the front
    OnFolderOpen = 8, // no effect anywhere; kept so that the numbers match the list of messages
    OnFolderExit = 9, // window: the main instance removes that window from its list
    FolderUpdate = 10 // folder: every instance showing exactly this folder reads it again
};

struct FolderMessage {
    FolderMessageKind kind = FolderMessageKind::OnFolderOpen;
    std::int32_t window = 0; // the folder window's number, 0 when the message is for all
    std::int32_t x = 0;      // Arrange only: the window's new top-left corner
    std::int32_t y = 0;
    std::string folder; // FolderUpdate only: the full path, compared exactly
};

} // namespace quillet
