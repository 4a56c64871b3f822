// What a path named on quillet's command line opens, as users of a file manager expect: a
// folder opens in browser mode, a picture opens its folder with the picture selected, anything
// else is a show to open.
#pragma once

#include <string>

namespace quillet {

struct StartTarget {
    enum class Kind { Show, Folder, Picture };
    Kind kind = Kind::Show;
    std::string path;   // the path as named (absolute)
    std::string folder; // the folder to browse: the folder itself, or the picture's folder
};

// path: absolute. A folder counts as a folder only when it exists; a picture is an existing
// file of an image type the grid shows.
StartTarget startTargetFor(const std::string& path);

} // namespace quillet
