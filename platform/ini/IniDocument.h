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

// The profile functions' integer rule: skip characters up to 0x20, an optional sign, then a
// number in decimal, or after "0x", "0o" or "0b" in hexadecimal, octal or binary, up to the first
// character that is no digit of its base, wrapped to 32 bits; the default for empty text.
std::int32_t parseProfileInt(std::string_view text, std::int32_t defaultValue);

class IniDocument {
public:
    IniDocument() = default;

    // Files starting with a UTF-16 byte-order mark (either order) are read as UTF-16, as the
    // profile functions read them; they are written back in the same form.
    static IniDocument fromBytes(std::string_view bytes);
    // Files larger than this are refused rather than read: no INI file of the system comes near.
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
    // A missing file gives an empty document, as the profile functions treat it; nullopt when
    // the file exists and cannot be read, is no regular file (a pipe or a device) or is larger
    // than kMaxFileBytes.
    static std::optional<IniDocument> loadFile(const std::filesystem::path& path,
                                               std::string* error = nullptr);

    // Reading. Values come back as UTF-8 with one pair of surrounding quotes removed.
    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    // The value as its bytes stood in the file (same trimming and quote rule), before decoding:
    // a file name in another encoding is found again by these bytes. For a value written since
    // the load, the bytes it holds in memory.
    std::optional<std::string> findStoredBytes(std::string_view section,
                                               std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    std::int32_t readInt(std::string_view section, std::string_view key,
                         std::int32_t defaultValue) const;
    bool hasSection(std::string_view section) const;
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(std::string_view section) const;

    // Writing. A CR or LF inside a value is written as a blank, so a value can never split its
    // line and smuggle in further keys; so are NUL and the other control characters below 0x20
    // except the tab. A value that reading would change (blanks at either end, or wrapped in a
    // pair of quotes) is written inside double quotes, which reading removes once.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInt(std::string_view section, std::string_view key, std::int32_t value);
    bool deleteKey(std::string_view section, std::string_view key);
    bool deleteSection(std::string_view section);
    // Replaces the whole content by one line without a line end (or nothing).
    void reset(std::string_view firstLine = {});

    // The file's bytes: Windows-1252 when every character fits and every line reads back the
    // same from those bytes, else UTF-8 (or the UTF-8 or UTF-16 form the file was read in).
    // A line that is not valid UTF-8 holds a name in another encoding: it is written as its
    // bytes whatever the rest of the file is, and never decides the file's encoding.
    std::string toBytes() const;
    // The bytes that a text is written as in the file as it stands now (for stamps computed
    // over what the file holds).
    std::string bytesAsWritten(std::string_view text) const;
    bool saveFile(const std::filesystem::path& path, std::string* error = nullptr) const;

private:
    enum class Encoding { Ansi, Utf8Bom, Utf16Le, Utf16Be };

    struct Line {
        std::string text;     // UTF-8, without its line end
        std::string raw;      // the line's bytes in the file when they differ from text
        std::string lineEnd;  // as it stood in the file; "" only for a last line without one
        std::string upperKey; // upper-cased key name; empty for lines that are not keys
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
    template <typename Fn> void forEachLine(Fn fn) const;
    Encoding outputEncoding() const;

    std::vector<Line> preamble_; // lines before the first header: kept, never readable
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> firstSection_;
    Encoding encoding_ = Encoding::Ansi;
    mutable std::optional<Encoding> outputEncoding_; // worked out once between changes
};

} // namespace platform
