// Where the parts of the player window go for a built-in design: the canvas that shows the
// pictures, the buttons, the status line. Sizes are logical pixels; the window draws them.
#pragma once

#include "editor/model/ShowSettings.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orvane {

struct LayoutRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

// Speaker (sound on/off) only a skin has; the built-in designs use the M key.
enum class PlayerButton {
    First,
    Previous,
    Pause,
    Next,
    Last,
    Info,
    FullScreen,
    Exit,
    Menu,
    Speaker
};
inline constexpr std::array<PlayerButton, 8> kPlayerButtons = {
    PlayerButton::First, PlayerButton::Previous, PlayerButton::Pause,      PlayerButton::Next,
    PlayerButton::Last,  PlayerButton::Info,     PlayerButton::FullScreen, PlayerButton::Exit};

enum class ButtonShape { Round, Rounded, Square };

// The look of one of the eight built-in designs (by design code, SKIN modulo 1000).
struct DesignStyle {
    const char* name;        // the design's name as the settings page shows it
    quillet::ColorRef panel; // button bar and frame
    quillet::ColorRef panelLight;
    quillet::ColorRef panelDark;
    quillet::ColorRef symbol; // button symbols and status text
    ButtonShape shape;
    bool border3d; // a sunken 3D border around the canvas
    int margin;    // space around the canvas
    int buttonSize;
    bool onlyFirstLayout; // "Spartan": always Layout-1
};

const DesignStyle& designStyle(int designCode);

struct DesignLayout {
    LayoutRect canvas;
    LayoutRect buttonBar;  // empty without buttons
    LayoutRect statusLine; // empty without the status line
    std::vector<std::pair<PlayerButton, LayoutRect>> buttons;
};

// BUTTON_POS of the show: where the buttons sit along their bar. Any other value centres them,
// as a show without the key has them.
enum class ButtonPosition {
    Centre = 0, // the middle of the bar
    Start = 1,  // the left end of a bar below or above the canvas, the top of one at its side
    End = 2,    // the right end, or the bottom
};

// SKIN = layout x 1000 + design code. Layout-1 puts the buttons below the canvas, Layout-2
// above it, Layout-3 on the right, a fourth on the left. buttonPos: BUTTON_POS (ButtonPosition).
DesignLayout layoutDesign(int skin, int width, int height, bool showButtons, bool showStatusLine,
                          int buttonPos = 0);

} // namespace orvane
