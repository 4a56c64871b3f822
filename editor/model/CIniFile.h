// The INI accessor of a show. It holds the bound file's content in memory: reads come from the
// parsed document, writes change it, and commit() writes the whole file once, atomically.
#pragma once

#include "platform/ini/IniDocument.h"
#include "platform/ui/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

class CIniFile {
public:
    void bind(std::string path);
    // Binds only when a regular file exists there (a pipe or a device is no show file);
    // otherwise stays unbound and returns false.
    bool bindExisting(std::string path);
    void unbind();
    bool isBound() const { return !path_.empty(); }
    // Parses the bound file now unless it is held already. A missing file reads as empty, as the
    // profile functions take it; a file that exists but cannot be read is a failure, with the
    // reason (reads then give their defaults).
    platform::Result read() const;
    const std::string& path() const { return path_; }

    // Reads return the default when unbound. Text values are cut to 3,999 characters.
    std::int32_t readInt(std::string_view section, std::string_view key,
                         std::int32_t defaultValue) const;
    std::string readText(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
    // The value's bytes as they stand in the file ("" when missing): a file name in another
    // encoding is found again by them.
    std::string readStoredBytes(std::string_view section, std::string_view key) const;
    // The bytes a text is written as in the file as it now stands.
    std::string bytesAsWritten(std::string_view text) const;

    // Writes change the held content; they report failure when unbound.
    bool writeText(std::string_view section, std::string_view key, std::string_view value);
    bool writeInt(std::string_view section, std::string_view key, std::int32_t value);
    // Empties the content down to one first line (without a line end).
    bool truncate(std::string_view firstLine);

    // Writes the held content to the file; on failure the file on disk is unchanged.
    platform::Result commit();
    // Forgets the held content, so the next read parses the file again.
    void reload() { document_.reset(); }

private:
    platform::IniDocument& document() const;

    std::string path_;
    mutable std::optional<platform::IniDocument> document_;
    mutable std::string readError_;
};

} // namespace quillet
