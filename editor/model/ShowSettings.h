// The show settings record: how the player presents the show. Every field is stored under
// the key of the same name in section SETTINGS of the show file.
#pragma once

#include <cstdint>
#include <string>

namespace quillet {

// Colours are 32-bit RGB values with red in the low byte.
using ColorRef = std::uint32_t;
constexpr ColorRef makeColor(int red, int green, int blue) {
    return static_cast<ColorRef>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int redOf(ColorRef c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int greenOf(ColorRef c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blueOf(ColorRef c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

struct DesignAndLayout {
    int design = 0; // the page's design choice 0..7 ("Design-1" .. "Design-8")
    int layout = 0; // button layout 0..3
};

struct ShowSettings {
    std::int32_t timer = 5;
    std::int32_t fullScreen = 1;
    std::int32_t sizeRatio = 100;
    std::int32_t width = 620;
    std::int32_t height = 440;
    ColorRef bgColor = makeColor(160, 160, 160);
    std::int32_t showButtons = 1;
    std::int32_t wrap = 0;
    std::int32_t showError = 0;
    std::int32_t autoExit = 1;
    std::int32_t buttonPos = 0;
    std::int32_t contextMenu = 1;
    std::int32_t opt1 = 0;
    std::string imagePassword;
    std::string saveStamp = "0"; // OPT3 as read; written anew on every save
    std::int32_t skin = 4;
    std::string cpr;
    std::int32_t recursiv = 0;
    std::int32_t infoWidth = 340;
    std::int32_t infoHeight = 100;
    std::int32_t infoAutoOpen = 0;
    std::int32_t showPath = 1;
    std::int32_t showFileType = 2;
    std::string title;
    std::int32_t infoTextStopTimer = 0;
    std::int32_t autoClose = 0;
    std::int32_t bgsMute = 1;
    std::int32_t bgsRepeat = 1;
    std::string bgsFile;
    std::int32_t fadeIn = 0;
    std::int32_t fadeOut = 0;
    std::int32_t toolTipInfo = 1;
    std::int32_t userSplash = 0;
    std::string userSplashImage;
    std::int32_t useCanvasColor = 0;
    ColorRef canvasColor = makeColor(0, 0, 0);
    ColorRef infoTextColor = makeColor(0, 0, 0);
    std::string infoFontName = "Arial";
    std::int32_t infoFontSize = 21;
    std::int32_t infoFontStyle = 400;
    std::int32_t infoFontItalic = 0;
    // SKINNAME: a skin installed for the player by name (Tessel's "Install skin"); empty = the
    // built-in design of SKIN. Written only when set, so other shows keep their file as it was.
    std::string skinName;

    friend bool operator==(const ShowSettings&, const ShowSettings&) = default;
};

// SKIN = layout x 1000 + design code; the design codes of the choices 0..7 are 4 5 6 0 1 2 3 7.
DesignAndLayout decodeSkin(std::int32_t skin);
std::int32_t encodeSkin(int designChoice, int layout);

} // namespace quillet
