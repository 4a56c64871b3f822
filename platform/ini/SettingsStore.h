// The per-user settings store in place of the registry key Software\Maruvo\<key>: one INI
// file per key in $XDG_CONFIG_HOME/Maruvo/ (default ~/.config/Maruvo/), subkeys as sections,
// names without regard to case. Every write re-reads the file under an exclusive lock and
// replaces it atomically, so processes writing different values never lose each other's.
#pragma once

#include "platform/ini/IniDocument.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SettingsStore {
public:
    // keyName is the key below the maker key, for example "Quillet V3" or "Tessel".
    explicit SettingsStore(std::string keyName);

    // $XDG_CONFIG_HOME/Maruvo, or ~/.config/Maruvo.
    static std::filesystem::path storeFolder();
    // The file of this key; an existing file whose name differs only in case is used.
    std::filesystem::path filePath() const;

    std::int32_t readInt(std::string_view section, std::string_view name, std::int32_t defaultValue) const;
    std::string readString(std::string_view section, std::string_view name,
                           std::string_view defaultValue) const;
    std::optional<std::vector<std::uint8_t>> readBinary(std::string_view section,
                                                        std::string_view name) const;
    bool hasValue(std::string_view section, std::string_view name) const;

    bool writeInt(std::string_view section, std::string_view name, std::int32_t value);
    bool writeString(std::string_view section, std::string_view name, std::string_view value);
    bool writeBinary(std::string_view section, std::string_view name,
                     const std::vector<std::uint8_t>& value);
    bool deleteValue(std::string_view section, std::string_view name);

    // Several changes under one lock and one write.
    bool update(const std::function<void(IniDocument&)>& change);

    const std::string& lastError() const { return lastError_; }

private:
    IniDocument snapshot() const;

    std::string keyName_;
    std::string lastError_;
};

} // namespace platform
