// The image types the editor accepts, and the three type profiles: every accepted type, the
// types the picture-object loader reads, and the types the imaging kit reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillet {

enum class ImageTypeProfileId { All, Picture, ISource };

struct ImageTypeProfile {
    std::string_view name;       // "ALL", "PICTURE", "ISOURCE"
    std::string_view extensions; // ".BMP .DIB ...": upper case, with the dot, blank-separated
    std::string_view patterns;   // "*.JPG;*.GIF;...": for open-file dialogs
    std::string_view filter;     // "All Image Files|...||": the open-file dialog's filter text
};

const ImageTypeProfile& imageTypeProfile(ImageTypeProfileId id);

// True when the file name's extension (from its last dot, without regard to case) is one of
// the profile's types. A name without a dot is refused.
bool hasImageTypeOf(const ImageTypeProfile& profile, std::string_view path);

// The test of the grid, the folder scanner and the open-file dialog: profile "ALL".
bool isAcceptedImageFile(std::string_view path);

// An open-file filter text ("description|patterns|...||", patterns split by ";") as the filters
// Qt's file dialog takes, "description (pattern pattern)", in order. A description that already
// shows its patterns in brackets gets them once; a description without patterns is left out.
std::vector<std::string> fileDialogFilters(std::string_view filterText);

} // namespace quillet
