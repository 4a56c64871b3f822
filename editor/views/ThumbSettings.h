// The values of the thumbnail settings dialog: the index of THUMB_SIZE (0 to 4 for cells of
// 100, 150, 200, 250 and 300 pixels), read from and written to the program's settings.
#pragma once

namespace platform {
class SettingsStore;
}

namespace quillet {

struct ThumbSettings {
    int sizeIndex = 0;

    // THUMB_SIZE of SETTINGS; missing or out of range means 0.
    static ThumbSettings load(const platform::SettingsStore& settings);
    // Writes THUMB_SIZE when it differs from `before`; true when it changed something.
    bool storeIfChanged(const ThumbSettings& before, platform::SettingsStore& settings) const;
    int cellSize() const;
};

} // namespace quillet
