// A skin made with Tessel: PlayerConfig.ini says where the canvas, info area, status line,
// buttons, volume bar and logo go; OrvaneRes.dll holds the pictures. Positions are pixels of a
// 640 x 480 window; a negative value counts from the right or bottom edge, so a larger window
// keeps the elements at their edges. The canvas gives its right and bottom as distances.
#pragma once

#include "editor/model/ShowSettings.h"
#include "player/DesignLayout.h"

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr int kSkinBaseWidth = 640;
inline constexpr int kSkinBaseHeight = 480;
// A position further out than this (either way) is read as this far: far off any screen, and
// the window's sums with it stay within int.
inline constexpr int kSkinCoordinateLimit = 32767;

struct SkinArea {
    bool enabled = true;
    int left = 0, top = 0, right = 0, bottom = 0;
    quillet::ColorRef color = 0; // canvas background or text colour
};

struct SkinButtonPlace {
    std::string_view section;  // BUTTON_FIRST ...
    std::string_view resource; // BUT_FIRST ... (the _1_I/_F/_D names follow)
    int left = 0, top = 0;
};

struct SkinConfig {
    SkinArea canvas{true, 5, 5, 5, 5, 0};
    SkinArea info;
    SkinArea status;
    std::array<SkinButtonPlace, 11> buttons;
    int sliderLeft = 0, sliderTop = 0;
    int logoType = 0, logoLeft = 0, logoTop = 0;
    bool logoCentered = false;
};

// Reads the text of PlayerConfig.ini (layout 1: sections CANVAS-1, INFO_WND-1, STATUS-1).
// Missing values keep the defaults above; colours are "#rrggbb"; positions are held within
// kSkinCoordinateLimit.
SkinConfig parsePlayerConfig(std::string_view text);

// A coordinate of the base window placed in a window `extent` wide (or high).
int skinCoordinate(int value, int extent);

struct SkinPlacement {
    LayoutRect canvas;
    LayoutRect info;   // empty when disabled
    LayoutRect status; // empty when disabled
    std::array<LayoutRect, 11> buttons;
    LayoutRect slider;
    LayoutRect logo; // empty without a logo
};

// Sizes of the pictures by resource name ("BUT_NEXT_1_I", "SLIDER_BG_1", "LOGO").
using SkinPictureSizes = std::map<std::string, std::pair<int, int>, std::less<>>;
SkinPlacement placeSkin(const SkinConfig& config, int width, int height,
                        const SkinPictureSizes& sizes);

// What the player does for each button section, in table order.
std::optional<PlayerButton> skinButtonAction(std::string_view section);

// The resources of a skin folder: PlayerConfig.ini (the file, else the TEXT resource) and the
// IMAGE resources of OrvaneRes.dll, by name. error says what is missing.
struct SkinFiles {
    std::string configText;
    std::map<std::string, std::string, std::less<>> images; // name -> file bytes (BMP or GIF)
    std::string error;
};
SkinFiles readSkinFolder(const std::filesystem::path& folder);

} // namespace orvane
