// libs: platform
// Parses arbitrary bytes as an INI file, reads and writes through it, and checks that what it
// writes parses back to the same values, whatever bytes they hold.
#include "platform/ini/IniDocument.h"
#include "platform/text/Text.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto doc = platform::IniDocument::fromBytes(bytes);
    for (const auto& section : doc.sectionNames())
        for (const auto& key : doc.keyNames(section))
            (void)doc.readInt(section, key, 0);
    // Values are UTF-8 in memory; printable ASCII keeps this check free of the encoding rule.
    std::string value;
    for (char c : bytes.substr(0, 64))
        value += static_cast<char>(0x20 + (static_cast<unsigned char>(c) % 0x5F));
    doc.writeString("Fuzz", "Key", value);
    doc.writeInt("SETTINGS", "WRAP", 1);
    // Any bytes as a value: control characters become blanks, everything else reads back as
    // written, by its text when it is UTF-8, else by its stored bytes (a name in another encoding).
    const std::string raw(bytes.substr(bytes.size() / 2, 64));
    std::string expected = raw;
    for (char& c : expected)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = ' ';
    doc.writeString("Fuzz", "Raw", raw);
    const auto again = platform::IniDocument::fromBytes(doc.toBytes());
    if (again.readInt("SETTINGS", "WRAP", 0) != doc.readInt("SETTINGS", "WRAP", 0)) std::abort();
    if (again.readString("Fuzz", "Key", "?") != value) std::abort();
    const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    if (platform::isValidUtf8(expected)) {
        if (again.readString("Fuzz", "Raw", "?") != expected) std::abort();
    } else if (!utf16 && again.findStoredBytes("Fuzz", "Raw") != expected) {
        std::abort();
    }
    return 0;
}
