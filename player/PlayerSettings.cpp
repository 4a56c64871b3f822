/*
 * Reads and writes the player's one setting, a 0 or 1 integer under Player/PicturesAtOwnSize in
 * the store named by kKey. A missing value reads as 0, which means fitted.
 */
#include "player/PlayerSettings.h"

#include "platform/ini/SettingsStore.h"

namespace orvane {
namespace {

constexpr const char* kKey = "Orvane";
constexpr const char* kSection = "Player";
constexpr const char* kOwnSize = "PicturesAtOwnSize";

} // namespace

bool picturesAtOwnSize() {
    return platform::SettingsStore(kKey).readInt(kSection, kOwnSize, 0) != 0;
}

bool rememberPicturesAtOwnSize(bool ownSize) {
    platform::SettingsStore store(kKey);
    return store.writeInt(kSection, kOwnSize, ownSize ? 1 : 0);
}

} // namespace orvane
