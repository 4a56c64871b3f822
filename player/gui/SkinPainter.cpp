/*
 * Loads a skin folder into decoded pictures and a parsed configuration, and turns that into window
 * layout, volume-bar hit tests and painting. Each function after loadSkin recomputes the placement
 * from the config, the window size and the picture sizes, so all of them agree on where each
 * element sits. skinLayout and paintSkin walk the buttons in the same configuration order, which
 * keeps the hovered and pressed indices of the paint state in line with the layout's button list.
 */
#include "player/gui/SkinPainter.h"

#include "platform/imaging/ImageDecoder.h"
#include "player/gui/DesignPainter.h"

#include <algorithm>

namespace orvane {
namespace {

// Returns a null image when the bytes don't decode. convertToFormat returns a new image that owns
// its pixels, so the result outlives the decoder's buffer.
QImage decode(const std::string& bytes) {
    const platform::DecodeResult result = platform::decodeImageBytes(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    if (!result) return {};
    const platform::RgbaImage& rgba = result.decoded->image;
    return QImage(rgba.data(), rgba.width(), rgba.height(), static_cast<qsizetype>(rgba.stride()),
                  QImage::Format_RGBA8888)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QRect toQRect(const LayoutRect& r) {
    return QRect(r.x, r.y, r.width, r.height);
}

// Null both for a missing name and for a null picture, so callers simply skip drawing.
const QImage* image(const LoadedSkin& skin, const std::string& name) {
    const auto it = skin.images.find(name);
    return it == skin.images.end() || it->second.isNull() ? nullptr : &it->second;
}

} // namespace

std::shared_ptr<const LoadedSkin> loadSkin(const std::filesystem::path& folder,
                                           std::string& error) {
    const SkinFiles files = readSkinFolder(folder);
    if (!files.error.empty()) {
        error = files.error;
        return nullptr;
    }
    auto skin = std::make_shared<LoadedSkin>();
    skin->config = parsePlayerConfig(files.configText);
    for (const auto& [name, bytes] : files.images) {
        QImage picture = decode(bytes);
        // A picture that fails to decode is left out of both images and sizes, so placement treats
        // it as missing.
        if (picture.isNull()) continue;
        skin->sizes[name] = {picture.width(), picture.height()};
        skin->images.emplace(name, std::move(picture));
    }
    return skin;
}

DesignLayout skinLayout(const LoadedSkin& skin, int width, int height) {
    const SkinPlacement place = placeSkin(skin.config, width, height, skin.sizes);
    DesignLayout layout;
    layout.canvas = place.canvas;
    layout.statusLine = place.status;
    // place.buttons is read in step with config.buttons by index. A section with no action gets no
    // layout entry, so layout indices count only buttons that do something.
    for (std::size_t i = 0; i < place.buttons.size(); ++i) {
        const std::string_view section = skin.config.buttons[i].section;
        if (const auto action = skinButtonAction(section))
            layout.buttons.emplace_back(*action, place.buttons[i]);
        else if (section == "BUTTON_MENU")
            layout.buttons.emplace_back(PlayerButton::Menu, place.buttons[i]);
        else if (section == "BUTTON_SPEAKERON" || section == "BUTTON_SPEAKEROFF")
            layout.buttons.emplace_back(PlayerButton::Speaker, place.buttons[i]);
    }
    return layout;
}

// Returns nullopt when the point is off the slider or when the skin places no slider.
std::optional<int> skinVolumeAt(const LoadedSkin& skin, int width, int height, int x, int y) {
    const SkinPlacement place = placeSkin(skin.config, width, height, skin.sizes);
    if (place.slider.empty() || !place.slider.contains(x, y)) return std::nullopt;
    const auto knob = skin.sizes.find("SLIDER_BUT_1");
    const int knobWidth = knob == skin.sizes.end() ? 0 : knob->second.first;
    // Travel is at least 1, so the division below can't divide by zero. Example: a slider at x
    // 100, 120 wide, with a 20-wide knob gives travel 100; a click at x 160 gives (160 - 100 - 10)
    // * 100 / 100 = 50.
    const int travel = std::max(1, place.slider.width - knobWidth);
    return std::clamp((x - place.slider.x - knobWidth / 2) * 100 / travel, 0, 100);
}

void paintSkinBackground(QPainter& painter, const LoadedSkin& skin, int width, int height) {
    // Stretched to the full window, whatever the picture's own size.
    if (const QImage* background = image(skin, "BACKGROUND_1_1"))
        painter.drawImage(QRect(0, 0, width, height), *background);
}

void paintSkin(QPainter& painter, const LoadedSkin& skin, int width, int height,
               const SkinPaintState& state) {
    const SkinPlacement place = placeSkin(skin.config, width, height, skin.sizes);
    // Buttons in table order (the indices of skinLayout's buttons); of the speaker pair the
    // one that says what a click does: "off" while the sound plays, "on" while it is muted.
    int actionIndex = 0;
    for (std::size_t i = 0; i < place.buttons.size(); ++i) {
        const std::string_view section = skin.config.buttons[i].section;
        const bool speaker = section == "BUTTON_SPEAKERON" || section == "BUTTON_SPEAKEROFF";
        const bool hasAction =
            skinButtonAction(section).has_value() || section == "BUTTON_MENU" || speaker;
        // Counted only for buttons with an action, in the same way skinLayout builds its list, so
        // the index matches hovered and pressed.
        const int index = hasAction ? actionIndex++ : -1;
        // Skipped after its index is taken, so later indices stay aligned. While muted, SPEAKERON
        // is drawn; otherwise SPEAKEROFF is.
        if (section == (state.muted ? "BUTTON_SPEAKEROFF" : "BUTTON_SPEAKERON")) continue;
        // Pressed wins over hovered, and anything else uses the idle picture.
        const char* suffix = index >= 0 && index == state.pressed   ? "_1_D"
                             : index >= 0 && index == state.hovered ? "_1_F"
                                                                    : "_1_I";
        if (const QImage* picture =
                image(skin, std::string(skin.config.buttons[i].resource) + suffix))
            painter.drawImage(toQRect(place.buttons[i]).topLeft(), *picture);
    }
    if (const QImage* slider = image(skin, "SLIDER_BG_1")) {
        painter.drawImage(toQRect(place.slider).topLeft(), *slider);
        if (const QImage* knob = image(skin, "SLIDER_BUT_1"))
            painter.drawImage(QPoint(place.slider.x + (place.slider.width - knob->width()) *
                                                          std::clamp(state.volume, 0, 100) / 100,
                                     place.slider.y + (place.slider.height - knob->height()) / 2),
                              *knob);
    }
    if (!place.logo.empty())
        if (const QImage* logo = image(skin, "LOGO"))
            painter.drawImage(toQRect(place.logo).topLeft(), *logo);
    if (!place.status.empty()) {
        painter.setPen(toQColor(skin.config.status.color));
        painter.drawText(toQRect(place.status), Qt::AlignVCenter | Qt::AlignLeft, state.status);
    }
    // A null info string means the area is closed. The text is inset 4 pixels at the sides and 2
    // at top and bottom.
    if (!place.info.empty() && !state.info.isNull()) {
        painter.setPen(toQColor(skin.config.info.color));
        painter.drawText(toQRect(place.info).adjusted(4, 2, -4, -2),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, state.info);
    }
}

} // namespace orvane
