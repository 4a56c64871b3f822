// The per-user settings store in place of the registry key Software\Maruvo\<key>: one INI
// file per key in $XDG_CONFIG_HOME/Maruvo/ (default ~/.config/Maruvo/), subkeys as sections,
// names without regard to case. Every write re-reads the file under an exclusive lock and
// replaces it atomically, so processes writing different values never lose each other's.
//
// A window reads its values once through a snapshot and collects its changes in a transaction
// that it commits once on OK: one lock, one read, one write for all of them. The single reads
// and writes below each cost a parse (and a write a replace of the file).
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

// The values of one key as read once; reading from it never touches the file again.
class SettingsSnapshot {
public:
    SettingsSnapshot() = default;
    explicit SettingsSnapshot(IniDocument document) : document_(std::move(document)) {}

    std::int32_t readInt(std::string_view section, std::string_view name,
                         std::int32_t defaultValue) const;
    std::string readString(std::string_view section, std::string_view name,
                           std::string_view defaultValue) const;
    std::optional<std::vector<std::uint8_t>> readBinary(std::string_view section,
                                                        std::string_view name) const;
    bool hasValue(std::string_view section, std::string_view name) const;

private:
    IniDocument document_;
};

// Changes to one key, collected and then committed at once. Only the values changed here are
// applied at the commit, onto the file as it is then, so values that others wrote meanwhile
// stay. A later change of the same value replaces an earlier one.
class SettingsTransaction {
public:
    void writeInt(std::string_view section, std::string_view name, std::int32_t value);
    void writeString(std::string_view section, std::string_view name, std::string_view value);
    void writeBinary(std::string_view section, std::string_view name,
                     const std::vector<std::uint8_t>& value);
    void deleteValue(std::string_view section, std::string_view name);

    bool empty() const { return changes_.empty(); }
    std::size_t size() const { return changes_.size(); }
    // Applies the changes, in the order they were made, to a document.
    void applyTo(IniDocument& document) const;

private:
    struct Change {
        std::string section;
        std::string name;
        std::optional<std::string> value; // none: delete
    };
    void record(std::string_view section, std::string_view name, std::optional<std::string> value);
    std::vector<Change> changes_;
};

class SettingsStore {
public:
    // keyName is the key below the maker key, for example "Quillet V3" or "Tessel".
    explicit SettingsStore(std::string keyName);

    // $XDG_CONFIG_HOME/Maruvo, or ~/.config/Maruvo.
    static std::filesystem::path storeFolder();
    // The file of this key; an existing file whose name differs only in case is used.
    std::filesystem::path filePath() const;

    std::int32_t readInt(std::string_view section, std::string_view name,
                         std::int32_t defaultValue) const;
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

    // Every value of the key, read once. A file that cannot be read gives an empty snapshot,
    // as the single reads give their defaults.
    SettingsSnapshot snapshot() const;
    // The transaction's changes under one lock, one read and one atomic replace; an empty
    // transaction writes nothing. False, with lastError(), when the file could not be written.
    bool commit(const SettingsTransaction& transaction);

    const std::string& lastError() const { return lastError_; }

private:
    IniDocument load() const;

    std::string keyName_;
    std::string lastError_;
};

} // namespace platform
