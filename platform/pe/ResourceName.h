// A resource type, name or language key: either a 16-bit number or a name string. Name strings
// are UTF-16 in the file; they compare without regard to ASCII case, as the loader looks them up.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::pe {

class ResourceName {
public:
    ResourceName() = default;
    static ResourceName fromId(std::uint16_t id);
    // From UTF-8 text ("IMAGE", "BACKGROUND_1_1").
    static ResourceName fromText(std::string_view utf8);
    static ResourceName fromUtf16(std::u16string text);

    bool isId() const { return isId_; }
    std::uint16_t id() const { return id_; }
    const std::u16string& utf16() const { return text_; }
    // "#123" for numbers, the name as UTF-8 otherwise.
    std::string display() const;

    // The order of a resource directory: all names before all numbers, names by their
    // upper-cased code units, numbers ascending. Equal under this order means the same key.
    std::strong_ordering operator<=>(const ResourceName& other) const;
    bool operator==(const ResourceName& other) const { return (*this <=> other) == 0; }

private:
    bool isId_ = true;
    std::uint16_t id_ = 0;
    std::u16string text_;
};

} // namespace platform::pe
