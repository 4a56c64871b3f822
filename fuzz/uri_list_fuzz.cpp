// libs: quillet_core
// What a drop on the grid carries, from any program: the desktop's text/uri-list (percent
// escapes, hosts, comments, CR LF or LF) and the editor's own list of paths ended by "|". Every
// path that comes out is absolute and holds no NUL, and what the editor writes of it (as a
// drag source) reads back to the same paths.
#include "editor/views/DropData.h"
#include "platform/text/UriList.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool ctrl = size % 2 == 1;

    const std::vector<std::string> paths = platform::parseUriList(bytes);
    for (const std::string& path : paths) {
        if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
            std::abort();
        (void)quillet::takeIn(path, ctrl, "/show/");
    }
    if (platform::parseUriList(platform::encodeUriList(paths)) != paths) std::abort();

    // The input as one file name: written as a URI and read back unchanged.
    std::string name = "/" + bytes;
    for (char& c : name)
        if (c == '\0') c = '_';
    if (platform::pathFromFileUri(platform::fileUriFromPath(name)) != name) std::abort();

    const quillet::DropRequest fromUris = quillet::readDrop({bytes, bytes}, ctrl);
    if (fromUris.paths != paths || fromUris.move != ctrl) std::abort();
    const quillet::DropRequest foreign = quillet::readDrop({bytes, std::nullopt}, ctrl);
    if (foreign.paths != paths || foreign.move) std::abort(); // another program's files stay

    const quillet::DropRequest fromBars = quillet::readDrop({std::nullopt, bytes}, ctrl);
    for (const std::string& piece : fromBars.paths)
        if (piece.empty() || piece.find('|') != std::string::npos) std::abort();
    if (quillet::parseBarList(quillet::encodeBarList(fromBars.paths)) != fromBars.paths)
        std::abort();
    return 0;
}
