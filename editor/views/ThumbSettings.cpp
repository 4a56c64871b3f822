/*
 * Reads and writes the THUMB_SIZE index of the settings section, keeping it within 0 to 4 on load
 * and writing only when it changed; cellSize maps the index through thumbCellSizeForIndex.
 */
#include "editor/views/ThumbSettings.h"

#include "editor/files/AppSettingsNames.h"
#include "editor/views/ThumbLayout.h"
#include "platform/ini/SettingsStore.h"

namespace quillet {
namespace {
constexpr std::string_view kThumbSizeName = "THUMB_SIZE";
}

ThumbSettings ThumbSettings::load(const platform::SettingsStore& settings) {
    ThumbSettings values;
    const int stored = settings.readInt(kSettingsSection, kThumbSizeName, 0);
    // A stored 7 or -1 becomes 0.
    values.sizeIndex = stored >= 0 && stored <= 4 ? stored : 0;
    return values;
}

bool ThumbSettings::storeIfChanged(const ThumbSettings& before,
                                   platform::SettingsStore& settings) const {
    // Equal values write nothing; otherwise the result is writeInt's.
    if (sizeIndex == before.sizeIndex) return false;
    return settings.writeInt(kSettingsSection, kThumbSizeName, sizeIndex);
}

int ThumbSettings::cellSize() const {
    return thumbCellSizeForIndex(sizeIndex);
}

} // namespace quillet
