// What a drop on the grid carries and what the grid makes of it: the file lists (the desktop's
// text/uri-list and the editor's own list of paths each followed by "|"), whether the drop
// copies or moves, and which dropped files the grid takes in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// The editor's own list format between its windows (its MIME type marks a drag from an editor
// window, in this process or another).
inline constexpr std::string_view kGridFileListMimeType = "application/x-quillet-file-list";
inline constexpr std::string_view kUriListMimeType = "text/uri-list";

// Each path followed by "|".
std::string encodeBarList(const std::vector<std::string>& paths);
// The non-empty pieces between the bars.
std::vector<std::string> parseBarList(std::string_view list);

struct DroppedData {
    std::optional<std::string> uriList; // text/uri-list, when offered
    std::optional<std::string> barList; // the editor's own list, when offered
};

struct DropRequest {
    std::vector<std::string> paths;
    bool move = false;
};

// The paths of a drop, from text/uri-list when offered (a "|" is an ordinary character of a
// Linux name), else from the editor's list. Only a drag from an editor window moves, and only
// with Ctrl held; whatever another program drops is copied, so its files are never deleted.
DropRequest readDrop(const DroppedData& data, bool ctrlHeld);

enum class DropEffect { None, Copy, Move };
// The effect shown while dragging over the grid.
DropEffect dragOverEffect(bool fromEditorWindow, bool ctrlHeld);

enum class TakeIn {
    Refused,   // not an accepted image file: ignored without a message
    AddToShow, // show mode, a file in the show's folder: added to the show directly
    Pending,   // copied or moved into the grid's folder first
};
TakeIn takeIn(std::string_view path, bool showMode, std::string_view showFolder);

} // namespace quillet
