/*
 * Builds a show entry by moving in its strings; the info argument comes before sound in the
 * parameter list, unlike the member order.
 */
#include "editor/model/CShowItem.h"

#include <utility>

namespace quillet {

CShowItem::CShowItem(std::string image_, std::string info_, std::string sound_, char soundClass_,
                     std::int32_t fadeIn_, std::int32_t fadeOut_)
    : image(std::move(image_)), sound(std::move(sound_)), info(std::move(info_)),
      soundClass(soundClass_), fadeIn(fadeIn_), fadeOut(fadeOut_) {}

} // namespace quillet
