// An INI file held in memory with the observable behaviour of the Windows profile functions:
// sections and keys compare without regard to case, the first match wins, blanks around names
// and values are trimmed, and a write changes only the line it concerns. A file is parsed once
// when loaded and written once, atomically, when saved.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// The profile functions' integer rule: skip characters up to 0x20, an optional sign, decimal
// digits up to the first other character, wrapped to 32 bits; the default for empty text.
std::int32_t parseProfileInt(std::string_view text, std::int32_t defaultValue);

class IniDocument {
public:
    IniDocument() = default;

    static IniDocument fromBytes(std::string_view bytes);
    // A missing file gives an empty document, as the profile functions treat it; nullopt only
    // when the file exists and cannot be read.
    static std::optional<IniDocument> loadFile(const std::filesystem::path& path,
                                               std::string* error = nullptr);

    // Reading. Values come back as UTF-8 with one pair of surrounding quotes removed.
    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    std::int32_t readInt(std::string_view section, std::string_view key,
                         std::int32_t defaultValue) const;
    bool hasSection(std::string_view section) const;
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(std::string_view section) const;

    // Writing. A CR or LF inside a value is written as a blank, so a value can never split its
    // line and smuggle in further keys.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInt(std::string_view section, std::string_view key, std::int32_t value);
    bool deleteKey(std::string_view section, std::string_view key);
    bool deleteSection(std::string_view section);
    // Replaces the whole content by one line without a line end (or nothing).
    void reset(std::string_view firstLine = {});

    // The file's bytes: Windows-1252 when every character fits, else UTF-8.
    std::string toBytes() const;
    bool saveFile(const std::filesystem::path& path, std::string* error = nullptr) const;

private:
    struct Line {
        std::string text;       // UTF-8, without its line end
        std::string lineEnd;    // as it stood in the file; "" only for a last line without one
        std::string upperKey;   // upper-cased key name; empty for lines that are not keys
        bool isKey = false;
    };
    struct Section {
        Line header;
        std::string upperName;
        std::vector<Line> body;
    };

    static Line parseBodyLine(std::string text, std::string lineEnd);
    const Section* findSection(std::string_view section) const;
    Section* findSection(std::string_view section);
    static const Line* findKey(const Section& section, std::string_view upperKey);
    void rebuildIndex();
    Line& lastLine();
    void ensureLastLineEnded();

    std::vector<Line> preamble_;   // lines before the first header: kept, never readable
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> firstSection_;
    bool utf8Bom_ = false;
};

} // namespace platform
