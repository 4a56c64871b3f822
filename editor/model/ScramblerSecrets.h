// The scrambler's own secrets. They were built into the program; here they are settings
// (section SCRAMBLER of Quillet's settings store) whose defaults are the built-in values, so an
// installation can change them. The player must be given the same values.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class SettingsStore;
}

namespace quillet {

struct ScramblerSecrets {
    std::string keySource;   // KEY_SOURCE: 49 letters and digits from which key B is built
    std::string masterCheck; // MASTER_CHECK: a key check text that opens every file
    std::uint8_t
        olderFormatAddend; // OLDER_FORMAT_ADDEND: mask addend of the format without " _V2_ "
};

ScramblerSecrets defaultScramblerSecrets();

// A stored value of the wrong shape (a key source that is not 49 characters, a master check
// that is not seven characters, an addend outside 0..255) is ignored in favour of the default.
ScramblerSecrets loadScramblerSecrets(const platform::SettingsStore& settings);
// From Quillet's own settings store.
ScramblerSecrets loadScramblerSecrets();

} // namespace quillet
