// What a production run hands to the owner of the list. The run works on its own snapshot and
// never touches the list; the owner applies these, in the order they arrive, on its thread.
#pragma once

#include "editor/views/ThumbContent.h"
#include "editor/views/ThumbScan.h"

#include <cstddef>
#include <optional>
#include <string>

namespace quillet {

// Steps 1 and 2 of a run: the list's new structure.
struct ThumbListChange {
    // Show mode rebuild: every item back to not loaded (the items follow the show's entries).
    bool resetItems = false;
    bool clear = false;              // browser mode rebuild, or fill-from-folder
    std::optional<ScanOutcome> scan; // the folder's scan
};

// One finished item: its place in the list after the change, its path and what was made.
struct ThumbResult {
    std::size_t index = 0;
    std::string path;
    ThumbContent content;
};

struct ThumbRunEnd {
    bool stopped = false;          // the stop flag ended the run early
    bool clearSizeChanged = false; // the run got to its items: the list's size is current
    std::size_t itemCount = 0;     // items in the list after the change
};

} // namespace quillet
