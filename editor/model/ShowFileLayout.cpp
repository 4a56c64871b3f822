/*
 * Holds the single table of SETTINGS keys, in file order, that settingsKeys hands to the reader
 * and the writer. Each entry pairs a key name and kind with one pointer to the ShowSettings member
 * it fills, plus the default used when the key is missing. The three helpers build entries of the
 * common kinds and leave the other pointers null. The remaining entries are spelled out because
 * their kinds need their own handling.
 */
#include "editor/model/ShowFileLayout.h"

namespace quillet {
namespace {

using K = SettingsKeyKind;
using S = ShowSettings;

// Only the integer member pointer is set. The reader picks the pointer by kind, so kind and
// pointer must match.
constexpr SettingsKey integer(std::string_view key, std::int32_t S::*member,
                              std::int32_t readDefault) {
    return {key, K::Integer, member, nullptr, nullptr, readDefault, {}};
}
// The default text is empty unless given, as for INFO_FONT_NAME.
constexpr SettingsKey text(std::string_view key, std::string S::*member,
                           std::string_view readDefault = {}) {
    return {key, K::Text, nullptr, member, nullptr, 0, readDefault};
}
// Colors carry no default here; the reader takes 0 for each missing channel.
constexpr SettingsKey color(std::string_view key, ColorRef S::*member) {
    return {key, K::Color, nullptr, nullptr, member, 0, {}};
}

// The order of this table is the order of the keys in the file. OPT3 reads as "0" when missing,
// and INFO_FONT_USE carries 1 with no member to fill.
const SettingsKey kKeys[] = {
    integer("WRAP", &S::wrap, 1),
    integer("TIMER", &S::timer, 5),
    integer("AUTOEXIT", &S::autoExit, 0),
    integer("FULLSCREEN", &S::fullScreen, 1),
    integer("SIZERATIO", &S::sizeRatio, 90),
    integer("WIDTH", &S::width, 620),
    integer("HEIGHT", &S::height, 440),
    integer("SHOWBUTTONS", &S::showButtons, 1),
    integer("SHOWERROR", &S::showError, 1),
    color("BGCOLOR", &S::bgColor),
    integer("BUTTON_POS", &S::buttonPos, 0),
    integer("CONTEXTMENU", &S::contextMenu, 0),
    integer("OPT1", &S::opt1, 0),
    {"OPT2", K::Password, nullptr, &S::imagePassword, nullptr, 0, {}},
    {"OPT3", K::Stamp, nullptr, &S::saveStamp, nullptr, 0, "0"},
    integer("SKIN", &S::skin, 4),
    text("CPR", &S::cpr),
    integer("RECURSIV", &S::recursiv, 0),
    integer("INFOWIDTH", &S::infoWidth, 340),
    integer("INFOHEIGHT", &S::infoHeight, 100),
    integer("INFOAUTOOPEN", &S::infoAutoOpen, 0),
    integer("SHOWPATH", &S::showPath, 1),
    integer("SHOWFILETYPE", &S::showFileType, 2),
    text("TITLE", &S::title),
    integer("INFOTEXTSTOPTIMER", &S::infoTextStopTimer, 0),
    integer("AUTOCLOSE", &S::autoClose, 0),
    integer("BGS_MUTE", &S::bgsMute, 0),
    integer("BGS_REPEAT", &S::bgsRepeat, 1),
    {"BGS_FILE", K::SoundFile, nullptr, &S::bgsFile, nullptr, 0, {}},
    integer("FADEIN", &S::fadeIn, 0),
    integer("FADEOUT", &S::fadeOut, 0),
    integer("TOOLTIPINFO", &S::toolTipInfo, 1),
    integer("USERSPLASH", &S::userSplash, 0),
    text("USERSPLASHIMAGE", &S::userSplashImage),
    integer("USECANVASCOLOR", &S::useCanvasColor, 0),
    color("CANVASCOLOR", &S::canvasColor),
    color("INFOTEXTCOLOR", &S::infoTextColor),
    text("INFO_FONT_NAME", &S::infoFontName, "Arial"),
    integer("INFO_FONT_SIZE", &S::infoFontSize, 21),
    integer("INFO_FONT_STYLE", &S::infoFontStyle, 400),
    integer("INFO_FONT_ITALIC", &S::infoFontItalic, 0),
    {"INFO_FONT_USE", K::AlwaysOne, nullptr, nullptr, nullptr, 1, {}},
    {"SKINNAME", K::TextIfSet, nullptr, &S::skinName, nullptr, 0, {}},
};

} // namespace

// A view of a static array, valid for the whole run.
std::span<const SettingsKey> settingsKeys() {
    return kKeys;
}

} // namespace quillet
