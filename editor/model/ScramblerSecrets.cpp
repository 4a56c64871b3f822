/*
 * Supplies the key source, the master check and the older-format addend. It starts from built-in
 * defaults and takes each value from the scrambler section of a settings store only when the
 * stored value has the expected shape.
 */
#include "editor/model/ScramblerSecrets.h"

#include "editor/files/AppSettingsNames.h"
#include "platform/ini/SettingsStore.h"

namespace quillet {
namespace {

constexpr std::size_t kKeySourceLength = 49;
constexpr std::size_t kCheckTextLength = 7;

} // namespace

ScramblerSecrets defaultScramblerSecrets() {
    return ScramblerSecrets{"Qv7Rm2KpX9tLw4Hc8NzB3fYd6JsG1aUe5ToWq0MiZrDkPyVnE", "2962713", 0x5A};
}

ScramblerSecrets loadScramblerSecrets(const platform::SettingsStore& store) {
    const platform::SettingsSnapshot settings = store.snapshot(); // one read for the three values
    ScramblerSecrets secrets = defaultScramblerSecrets();
    const std::string source = settings.readString(kScramblerSection, "KEY_SOURCE", "");
    // The length is counted in bytes, so a 49-byte value is taken whatever its characters.
    if (source.size() == kKeySourceLength) secrets.keySource = source;
    const std::string master = settings.readString(kScramblerSection, "MASTER_CHECK", "");
    if (master.size() == kCheckTextLength) secrets.masterCheck = master;
    // The default of -1 marks a missing value. Like any value outside 0..255, it keeps the
    // built-in addend.
    const std::int32_t addend = settings.readInt(kScramblerSection, "OLDER_FORMAT_ADDEND", -1);
    if (addend >= 0 && addend <= 255) secrets.olderFormatAddend = static_cast<std::uint8_t>(addend);
    return secrets;
}

ScramblerSecrets loadScramblerSecrets() {
    // A store is built for Quillet's settings key on each call.
    const platform::SettingsStore settings{std::string(kAppSettingsKey)};
    return loadScramblerSecrets(settings);
}

} // namespace quillet
