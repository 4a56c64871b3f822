// One entry of a show: an image, an AVI clip or a sub-show, with its info text and sound.
#pragma once

#include <cstdint>
#include <string>

namespace quillet {

class CShowItem {
public:
    CShowItem() = default;
    CShowItem(std::string image, std::string info, std::string sound, char soundClass,
              std::int32_t fadeIn, std::int32_t fadeOut);
    virtual ~CShowItem() = default;
    CShowItem(const CShowItem&) = default;
    CShowItem& operator=(const CShowItem&) = default;

    std::string image;     // full path of the image, clip or sub-show
    std::string sound;     // full path of the sound; empty = none
    std::string info;      // info text; line breaks as "<BR>"
    char soundClass = 'A'; // 'A' or 'B'; '\0' when a file gave none
    std::int32_t fadeIn = 0;
    std::int32_t fadeOut = 0;

    friend bool operator==(const CShowItem&, const CShowItem&) = default;
};

} // namespace quillet
