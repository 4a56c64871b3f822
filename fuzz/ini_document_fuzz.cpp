// libs: platform
// Parses arbitrary bytes as an INI file, reads and writes through it, and checks that what it
// writes parses back to the same values.
#include "platform/ini/IniDocument.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto doc = platform::IniDocument::fromBytes(bytes);
    for (const auto& section : doc.sectionNames())
        for (const auto& key : doc.keyNames(section)) (void)doc.readInt(section, key, 0);
    // Values are UTF-8 in memory; printable ASCII keeps this check free of the encoding rule.
    std::string value;
    for (char c : bytes.substr(0, 64)) value += static_cast<char>(0x20 + (static_cast<unsigned char>(c) % 0x5F));
    doc.writeString("Fuzz", "Key", value);
    doc.writeInt("SETTINGS", "WRAP", 1);
    const auto again = platform::IniDocument::fromBytes(doc.toBytes());
    if (again.readInt("SETTINGS", "WRAP", 0) != doc.readInt("SETTINGS", "WRAP", 0)) std::abort();
    if (again.readString("Fuzz", "Key", "?") != doc.readString("Fuzz", "Key", "?")) std::abort();
    return 0;
}
