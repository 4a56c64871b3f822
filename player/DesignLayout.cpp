/*
 * Picks a design's style from a fixed table and lays out a player window from it. layoutDesign
 * reads the design from the skin's last three digits and the layout from its thousands. It takes
 * the status line off the bottom first, then a button bar off one side of what remains. It spaces
 * the buttons along that bar and leaves the rest, inset by the style's margin, to the canvas.
 */
#include "player/DesignLayout.h"

#include <algorithm>

namespace orvane {
namespace {

using quillet::makeColor;

// By design code 0..7 (the page lists them as Design-4..7, Design-1..3, Design-8).
const std::array<DesignStyle, 8> kStyles{{
    {"Design-4: Anthracite with 3D Border", makeColor(58, 60, 64), makeColor(96, 98, 104),
     makeColor(28, 29, 31), makeColor(230, 230, 230), ButtonShape::Rounded, true, 14, 34, false},
    {"Design-5: Metallic with 3D Border", makeColor(176, 180, 186), makeColor(232, 234, 238),
     makeColor(110, 114, 120), makeColor(40, 42, 46), ButtonShape::Rounded, true, 14, 34, false},
    {"Design-6: Steel Blue with 3D Border", makeColor(70, 104, 140), makeColor(128, 160, 196),
     makeColor(36, 58, 84), makeColor(240, 246, 252), ButtonShape::Rounded, true, 14, 34, false},
    {"Design-7: Simple Design with no Border", makeColor(48, 48, 48), makeColor(48, 48, 48),
     makeColor(48, 48, 48), makeColor(220, 220, 220), ButtonShape::Square, false, 0, 30, false},
    {"Design-1: Round Buttons", makeColor(30, 44, 84), makeColor(80, 110, 180),
     makeColor(12, 20, 44), makeColor(255, 255, 255), ButtonShape::Round, false, 10, 36, false},
    {"Design-2: Media Player Style", makeColor(22, 24, 28), makeColor(70, 76, 88),
     makeColor(8, 8, 10), makeColor(120, 200, 255), ButtonShape::Rounded, false, 8, 32, false},
    {"Design-3: Bright Background", makeColor(236, 236, 230), makeColor(255, 255, 255),
     makeColor(190, 190, 182), makeColor(50, 50, 50), ButtonShape::Round, false, 12, 34, false},
    {"Design-8, Spartan, only Layout-1", makeColor(0, 0, 0), makeColor(0, 0, 0), makeColor(0, 0, 0),
     makeColor(200, 200, 200), ButtonShape::Square, false, 0, 22, true},
}};

constexpr int kStatusHeight = 20;
constexpr int kButtonGap = 6;

} // namespace

const DesignStyle& designStyle(int designCode) {
    // Codes outside 0..7, including negative ones from a negative skin, use entry 4 of the table.
    const int code = designCode >= 0 && designCode < 8 ? designCode : 4;
    return kStyles[static_cast<std::size_t>(code)];
}

DesignLayout layoutDesign(int skin, int width, int height, bool showButtons, bool showStatusLine,
                          int buttonPos) {
    const int code = skin % 1000;
    const DesignStyle& style = designStyle(code);
    // Layouts 0..3 put the bar at the bottom, top, right and left. Skin 2005 gives design 5 in
    // layout 2, and 9007 gives design 7 with layout 9 clamped to 3.
    int layout = std::clamp(skin / 1000, 0, 3);
    if (style.onlyFirstLayout) layout = 0;

    DesignLayout result;
    LayoutRect area{0, 0, width, height};
    // The status line is cut first, so a bottom bar sits above it and side bars stop short of it.
    if (showStatusLine) {
        result.statusLine = {0, height - kStatusHeight, width, kStatusHeight};
        area.height -= kStatusHeight;
    }
    const int count = static_cast<int>(kPlayerButtons.size());
    const int size = style.buttonSize;
    // The bar's thickness is the button size plus one gap on each side: size 34 gives 46.
    const int bar = size + 2 * kButtonGap;
    if (showButtons) {
        const bool vertical = layout >= 2;
        if (!vertical) {
            result.buttonBar = {area.x, layout == 0 ? area.y + area.height - bar : area.y,
                                area.width, bar};
            if (layout == 1) area.y += bar;
            area.height -= bar;
        } else {
            result.buttonBar = {layout == 2 ? area.x + area.width - bar : area.x, area.y, bar,
                                area.height};
            if (layout == 3) area.x += bar;
            area.width -= bar;
        }
        // Length of the row of buttons: five buttons of 34 give 5*34 + 4*6 = 194.
        const int run = count * size + (count - 1) * kButtonGap;
        // Where the run of buttons starts along the bar, by BUTTON_POS.
        const auto offset = [&](int length) {
            switch (static_cast<ButtonPosition>(buttonPos)) {
            case ButtonPosition::Start:
                return kButtonGap;
            case ButtonPosition::End:
                return length - run - kButtonGap;
            case ButtonPosition::Centre:
                break;
            }
            // Centre, and any value outside the three named positions, centres the run. A 640-wide
            // bar gives (640-194)/2 = 223, where End would give 640-194-6 = 440.
            return (length - run) / 2;
        };
        for (int i = 0; i < count; ++i) {
            LayoutRect r;
            r.width = r.height = size;
            if (!vertical) {
                r.x = result.buttonBar.x + offset(result.buttonBar.width) + i * (size + kButtonGap);
                // Set in one gap from the bar's edge, which centres each button across a bar of
                // size plus two gaps.
                r.y = result.buttonBar.y + kButtonGap;
            } else {
                r.x = result.buttonBar.x + kButtonGap;
                r.y =
                    result.buttonBar.y + offset(result.buttonBar.height) + i * (size + kButtonGap);
            }
            result.buttons.emplace_back(kPlayerButtons[static_cast<std::size_t>(i)], r);
        }
    }
    const int m = style.margin;
    // At least 1 by 1, so a window smaller than its bars and margins still gets a canvas of
    // positive size.
    result.canvas = {area.x + m, area.y + m, std::max(1, area.width - 2 * m),
                     std::max(1, area.height - 2 * m)};
    return result;
}

} // namespace orvane
