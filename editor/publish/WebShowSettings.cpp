/*
 * Loads and stores the WebShowSettings values under the WEBSHOW section of a SettingsStore, one
 * key per field. Colours are stored as signed integers, and the bool is stored as 0 or 1. Reading
 * takes one snapshot and falls back to each field's default, and writing changes every key in a
 * single update.
 */
#include "editor/publish/WebShowSettings.h"

#include "editor/files/AppSettingsNames.h"
#include "editor/model/ShowConstants.h"
#include "platform/ini/SettingsStore.h"

namespace quillet {

WebShowSettings readWebShowSettings(const platform::SettingsStore& settingsStore) {
    // Every value comes from one snapshot, so all the fields come from the same state of the
    // store.
    const platform::SettingsSnapshot store = settingsStore.snapshot(); // one read for all values
    const WebShowSettings defaults;
    const auto section = kWebShowSection;
    WebShowSettings s;
    s.folder = store.readString(section, "FOLDER", defaults.folder);
    // HOME is the only key whose fallback is not the struct's default, which is empty. A missing
    // HOME gives the system web address.
    s.home = store.readString(section, "HOME", kSystemWebAddress);
    s.backgroundImage = store.readString(section, "BGIMAGE", defaults.backgroundImage);
    // Any stored value other than 0 turns the background image on.
    s.useBackgroundImage = store.readInt(section, "USE_BGIMAGE", 0) != 0;
    // Colours pass through int32 both when read and when written. The bit pattern therefore
    // survives a round trip, and 0xFFFFFF is read back as 0xFFFFFF.
    s.backgroundColour = static_cast<std::uint32_t>(
        store.readInt(section, "BGCOLOR", static_cast<std::int32_t>(defaults.backgroundColour)));
    s.frameWidth = store.readInt(section, "FRAMEWIDTH", defaults.frameWidth);
    s.frameColour = static_cast<std::uint32_t>(
        store.readInt(section, "FRAMECOLOR", static_cast<std::int32_t>(defaults.frameColour)));
    s.copyright = store.readString(section, "COPYRIGHT", defaults.copyright);
    s.titleImage = store.readString(section, "TITLEIMAGE", defaults.titleImage);
    s.showTitle = store.readString(section, "SHOWTITLE", defaults.showTitle);
    return s;
}

bool writeWebShowSettings(platform::SettingsStore& store, const WebShowSettings& s) {
    // The result of the update is returned as the function's result.
    return store.update([&](platform::IniDocument& ini) {
        const auto section = kWebShowSection;
        ini.writeString(section, "FOLDER", s.folder);
        ini.writeString(section, "HOME", s.home);
        ini.writeString(section, "BGIMAGE", s.backgroundImage);
        ini.writeInt(section, "USE_BGIMAGE", s.useBackgroundImage ? 1 : 0);
        ini.writeInt(section, "BGCOLOR", static_cast<std::int32_t>(s.backgroundColour));
        ini.writeInt(section, "FRAMEWIDTH", s.frameWidth);
        ini.writeInt(section, "FRAMECOLOR", static_cast<std::int32_t>(s.frameColour));
        ini.writeString(section, "COPYRIGHT", s.copyright);
        ini.writeString(section, "TITLEIMAGE", s.titleImage);
        ini.writeString(section, "SHOWTITLE", s.showTitle);
    });
}

// A stored background path is kept while its use is off. It only stops reaching the generator.
std::string effectiveBackgroundImage(const WebShowSettings& settings) {
    return settings.useBackgroundImage ? settings.backgroundImage : std::string();
}

} // namespace quillet
