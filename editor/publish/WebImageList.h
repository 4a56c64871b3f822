// The web image list: the show's GIF and JPEG images with their info texts, in show order. Path
// and info text are separate fields: a Linux file name may hold "|" itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class CShowProject;

struct WebImageEntry {
    std::string path;
    std::string info;
    bool operator==(const WebImageEntry&) const = default;
};

// True for the paths the web show takes: the upper-cased path contains ".GIF", "JPG" or "JPEG"
// from its third character on (so C:\JPG\x.png is taken, and so is a folder named JPG).
bool isWebImagePath(std::string_view path);

// The entries of the show that are web images. A path that the show holds relative to its
// folder is made full against the show folder.
std::vector<WebImageEntry> buildWebImageList(const CShowProject& project);

// One entry of the web copy list: where an image came from and its copy in the web folder.
struct WebCopy {
    std::string source;
    std::string destination;
};

// After the assistant's Finish: each copied image becomes its copy's path with the info text of
// the first list entry of the same source; images that were not copied drop out. The order is
// that of the copies.
std::vector<WebImageEntry> rewriteWebImageList(const std::vector<WebImageEntry>& webImageList,
                                               const std::vector<WebCopy>& copies);

} // namespace quillet
