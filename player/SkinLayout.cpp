/*
 * Turns the text of a skin's PlayerConfig.ini into a SkinConfig, and that config into pixel
 * rectangles for a window of any size. parsePlayerConfig lays the file's values over built-in
 * defaults. placeSkin then resolves each coordinate against the window's width or height through
 * skinCoordinate, and sizes buttons, slider and logo from the picture sizes it is given.
 * readSkinFolder gathers the config text and the named IMAGE resources of the skin's library, and
 * skinButtonAction tells which button sections trigger a player action.
 */
#include "player/SkinLayout.h"

#include "platform/file/AtomicFile.h"
#include "platform/ini/IniDocument.h"
#include "platform/pe/PeImage.h"
#include "player/res/Strings.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace orvane {
namespace {

// Each pair is a button's INI section and the prefix of its picture names. The index is also the
// button's slot in SkinConfig::buttons and SkinPlacement::buttons, and it sets the default left
// position.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kButtonTable{{
    {"BUTTON_FIRST", "BUT_FIRST"},
    {"BUTTON_BACK", "BUT_BACK"},
    {"BUTTON_STOP", "BUT_STOP"},
    {"BUTTON_NEXT", "BUT_NEXT"},
    {"BUTTON_LAST", "BUT_LAST"},
    {"BUTTON_INFO", "BUT_INFO"},
    {"BUTTON_MINI", "BUT_MINI"},
    {"BUTTON_MENU", "BUT_MENU"},
    {"BUTTON_CLOSE", "BUT_CLOSE"},
    {"BUTTON_SPEAKEROFF", "BUT_SPEAKEROFF"},
    {"BUTTON_SPEAKERON", "BUT_SPEAKERON"},
}};

// Returns -1 for any character that is not a hex digit; readColor treats that as a reason to keep
// the fallback.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb"; anything shorter or not hexadecimal keeps the default.
quillet::ColorRef readColor(const platform::IniDocument& ini, std::string_view section,
                            std::string_view key, quillet::ColorRef fallback) {
    // Only characters 1 to 6 are read as three hex pairs; the first character is skipped and
    // anything after the seventh is ignored. For example, "#1a2b3c" gives makeColor(26, 43, 60).
    const std::string text = ini.readString(section, key, "");
    if (text.size() < 7) return fallback;
    int bytes[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = hexDigit(text[static_cast<std::size_t>(1 + 2 * i)]);
        const int lo = hexDigit(text[static_cast<std::size_t>(2 + 2 * i)]);
        if (hi < 0 || lo < 0) return fallback;
        bytes[i] = hi * 16 + lo;
    }
    return quillet::makeColor(bytes[0], bytes[1], bytes[2]);
}

// A position of the file: any number the file holds, taken within the limit.
int readCoordinate(const platform::IniDocument& ini, std::string_view section, std::string_view key,
                   int fallback) {
    // Out-of-range numbers are clamped, not rejected: 50000 becomes 32767 and -40000 becomes
    // -32767.
    return std::clamp(ini.readInt(section, key, fallback), -kSkinCoordinateLimit,
                      kSkinCoordinateLimit);
}

// Each key falls back on the value already in area, so the defaults the caller set survive any key
// the file lacks. ENABLE counts as on for any non-zero number.
SkinArea readArea(const platform::IniDocument& ini, std::string_view section, SkinArea area,
                  std::string_view colorKey) {
    area.enabled = ini.readInt(section, "ENABLE", area.enabled ? 1 : 0) != 0;
    area.left = readCoordinate(ini, section, "LEFT", area.left);
    area.top = readCoordinate(ini, section, "TOP", area.top);
    area.right = readCoordinate(ini, section, "RIGHT", area.right);
    area.bottom = readCoordinate(ini, section, "BOTTOM", area.bottom);
    area.color = readColor(ini, section, colorKey, area.color);
    return area;
}

// Corners may come in either order: between(10, 20, 4, 8) gives the origin 4, 8 with extents 6 and
// 12.
LayoutRect between(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
}

// Returns the fallback when the picture is absent from sizes.
std::pair<int, int> sizeOf(const SkinPictureSizes& sizes, const std::string& name,
                           std::pair<int, int> fallback) {
    const auto it = sizes.find(name);
    return it == sizes.end() ? fallback : it->second;
}

// A skin's settings file: a regular file of at most an INI file's size (a pipe or device of
// that name reads as empty).
std::string readFile(const std::filesystem::path& path) {
    // A file that cannot be read, or is larger than an INI file may be, yields empty text, which
    // readSkinFolder then reports as a skin without config.
    return platform::readRegularFile(path, platform::IniDocument::kMaxFileBytes).value_or("");
}

} // namespace

// Zero and positive values count from the left or top. A negative value counts back from the
// extent: -160 in a window 480 high gives 320.
int skinCoordinate(int value, int extent) {
    return value >= 0 ? value : extent + value;
}

SkinConfig parsePlayerConfig(std::string_view text) {
    const platform::IniDocument ini = platform::IniDocument::fromBytes(text);
    SkinConfig config;
    // The fields run enabled, left, top, right, bottom, colour. In a 640 x 480 window the info
    // defaults span x 5 to 635 and y 320 to 370.
    config.info = {true, 5, -160, -5, -110, 0};
    config.status = {true, 5, -25, 300, -10, 0};
    config.canvas = readArea(ini, "CANVAS-1", config.canvas, "BGCOLOR");
    // The canvas is always shown, whatever its ENABLE key says.
    config.canvas.enabled = true;
    config.info = readArea(ini, "INFO_WND-1", config.info, "TEXTCOLOR");
    config.status = readArea(ini, "STATUS-1", config.status, "TEXTCOLOR");
    for (std::size_t i = 0; i < kButtonTable.size(); ++i) {
        SkinButtonPlace& button = config.buttons[i];
        button.section = kButtonTable[i].first;
        button.resource = kButtonTable[i].second;
        // By default the buttons sit 25 pixels apart, starting 300 from the right edge. In a
        // window 640 wide, button 0 lands at 340 and button 10 at 590.
        button.left = readCoordinate(ini, button.section, "LEFT", -300 + 25 * static_cast<int>(i));
        button.top = readCoordinate(ini, button.section, "TOP", -30);
    }
    config.sliderLeft = readCoordinate(ini, "SLIDER", "LEFT", -310);
    config.sliderTop = readCoordinate(ini, "SLIDER", "TOP", -30);
    // placeSkin places a logo only for type 2; other values leave it empty.
    config.logoType = ini.readInt("LOGO", "TYPE", 0);
    config.logoLeft = readCoordinate(ini, "LOGO", "LEFT", 0);
    config.logoTop = readCoordinate(ini, "LOGO", "TOP", 0);
    config.logoCentered = ini.readInt("LOGO", "CENTER", 0) != 0;
    return config;
}

SkinPlacement placeSkin(const SkinConfig& config, int width, int height,
                        const SkinPictureSizes& sizes) {
    SkinPlacement place;
    const SkinArea& c = config.canvas;
    // For the canvas, left and top are used as they are, and right and bottom are margins from the
    // window edges. With the default 5 on each side, 640 x 480 gives 630 x 470. std::max keeps at
    // least 1 pixel when the margins exceed the window.
    place.canvas = {c.left, c.top, std::max(1, width - c.right - c.left),
                    std::max(1, height - c.bottom - c.top)};
    // A disabled area yields a default-constructed LayoutRect.
    auto area = [&](const SkinArea& a) {
        if (!a.enabled) return LayoutRect{};
        return between(skinCoordinate(a.left, width), skinCoordinate(a.top, height),
                       skinCoordinate(a.right, width), skinCoordinate(a.bottom, height));
    };
    place.info = area(config.info);
    place.status = area(config.status);
    for (std::size_t i = 0; i < config.buttons.size(); ++i) {
        const SkinButtonPlace& b = config.buttons[i];
        // A button takes the size of its "_1_I" picture, or 22 x 22 when that picture is not in
        // sizes.
        const auto [w, h] = sizeOf(sizes, std::string(b.resource) + "_1_I", {22, 22});
        place.buttons[i] = {skinCoordinate(b.left, width), skinCoordinate(b.top, height), w, h};
    }
    // Without a SLIDER_BG_1 picture the slider has zero size.
    const auto [sw, sh] = sizeOf(sizes, "SLIDER_BG_1", {0, 0});
    place.slider = {skinCoordinate(config.sliderLeft, width),
                    skinCoordinate(config.sliderTop, height), sw, sh};
    if (config.logoType == 2) {
        const auto [lw, lh] = sizeOf(sizes, "LOGO", {0, 0});
        // A centred logo ignores LEFT: a picture 100 wide in a window 640 wide goes to x = 270.
        // TOP is applied either way.
        const int x =
            config.logoCentered ? (width - lw) / 2 : skinCoordinate(config.logoLeft, width);
        place.logo = {x, skinCoordinate(config.logoTop, height), lw, lh};
    }
    return place;
}

std::optional<PlayerButton> skinButtonAction(std::string_view section) {
    if (section == "BUTTON_FIRST") return PlayerButton::First;
    if (section == "BUTTON_BACK") return PlayerButton::Previous;
    if (section == "BUTTON_STOP") return PlayerButton::Pause;
    if (section == "BUTTON_NEXT") return PlayerButton::Next;
    if (section == "BUTTON_LAST") return PlayerButton::Last;
    if (section == "BUTTON_INFO") return PlayerButton::Info;
    if (section == "BUTTON_MINI") return PlayerButton::FullScreen;
    if (section == "BUTTON_CLOSE") return PlayerButton::Exit;
    return std::nullopt; // the menu opens the context menu; the speakers belong to the sound
}

SkinFiles readSkinFolder(const std::filesystem::path& folder) {
    SkinFiles files;
    std::string error;
    // If the library cannot be loaded, the loader's message (or a generic text) becomes the error,
    // and no images or config are returned.
    const auto library = platform::pe::PeImage::load(folder / "OrvaneRes.dll", &error);
    if (!library) {
        files.error = textWith(kSkinLibraryUnreadable,
                               {error.empty() ? std::string(text(kCannotBeRead)) : error});
        return files;
    }
    const auto imageType = platform::pe::ResourceName::fromText("IMAGE");
    // Only IMAGE resources with text names are kept, not numeric IDs. emplace keeps the first
    // entry when two share a display name.
    for (const auto& [key, data] : library->resources().entries())
        if (key.type == imageType && !key.name.isId())
            files.images.emplace(key.name.display(), data.bytes);
    // A PlayerConfig.ini beside the library takes precedence. If that file exists but reads as
    // empty, the TEXT resource is not consulted, and the error below is set.
    if (std::filesystem::exists(folder / "PlayerConfig.ini")) {
        files.configText = readFile(folder / "PlayerConfig.ini");
    } else {
        const auto textType = platform::pe::ResourceName::fromText("TEXT");
        const auto name = platform::pe::ResourceName::fromText("PLAYER_CONFIG_1");
        if (const auto* config = library->resources().first(textType, &name))
            files.configText = config->second.bytes;
    }
    // The images read above are kept even when the config is missing.
    if (files.configText.empty()) files.error = text(kSkinHasNoConfig);
    return files;
}

} // namespace orvane
