/*
 * Converts drop payloads into path lists and decides how the grid handles a drop. It builds and
 * parses the editor's bar-separated path list, prefers the desktop's URI list when both are
 * offered, and picks copy or move from the drag's source and Ctrl. takeIn then decides, per file,
 * whether show mode can add it to the show directly or it must first be copied or moved into the
 * grid's folder.
 */
#include "editor/views/DropData.h"

#include "editor/files/ImageTypes.h"
#include "platform/text/Paths.h"
#include "platform/text/UriList.h"

namespace quillet {

std::string encodeBarList(const std::vector<std::string>& paths) {
    std::string list;
    for (const std::string& path : paths) {
        list += path;
        // Every path gets a trailing bar, including the last one: {"a","b"} becomes "a|b|".
        list += '|';
    }
    return list;
}

std::vector<std::string> parseBarList(std::string_view list) {
    std::vector<std::string> paths;
    while (!list.empty()) {
        const std::size_t bar = list.find('|');
        const std::string_view piece = list.substr(0, bar);
        // Empty pieces are skipped, so "a||b|" gives "a" and "b".
        if (!piece.empty()) paths.emplace_back(piece);
        list.remove_prefix(bar == std::string_view::npos ? list.size() : bar + 1);
    }
    return paths;
}

DropRequest readDrop(const DroppedData& data, bool ctrlHeld) {
    DropRequest request;
    if (data.uriList)
        request.paths = platform::parseUriList(*data.uriList);
    else if (data.barList)
        request.paths = parseBarList(*data.barList);
    // Move depends only on the bar list being present. It is independent of which list the paths
    // were read from.
    request.move = data.barList.has_value() && ctrlHeld;
    return request;
}

DropEffect dragOverEffect(bool fromEditorWindow, bool ctrlHeld) {
    return fromEditorWindow && ctrlHeld ? DropEffect::Move : DropEffect::Copy;
}

TakeIn takeIn(std::string_view path, bool showMode, std::string_view showFolder) {
    if (!isAcceptedImageFile(path)) return TakeIn::Refused;
    if (!showMode) return TakeIn::Pending;
    // Trailing separators are stripped so "/shows/" and "/shows" test the same; an empty folder
    // never matches.
    while (!showFolder.empty() && platform::isPathSeparator(showFolder.back()))
        showFolder.remove_suffix(1);
    if (!showFolder.empty() && platform::liesBelowFolder(path, showFolder))
        return TakeIn::AddToShow;
    return TakeIn::Pending;
}

} // namespace quillet
