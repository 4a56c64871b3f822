// The ordered entries of a show, with a read cursor for sequential walks.
#pragma once

#include "editor/model/CShowItem.h"

#include <memory>
#include <vector>

namespace quillet {

class CShowList {
public:
    void clear();
    std::size_t count() const { return entries_.size(); }
    CShowItem& add(std::string image, std::string info, std::string sound, char soundClass,
                   std::int32_t fadeIn, std::int32_t fadeOut);
    CShowItem& addCopy(const CShowItem& entry);

    void resetCursor() { cursor_ = 0; }
    // The entry at the cursor, advancing it; nullptr at the end.
    CShowItem* next();
    // nullptr when index is not below the count.
    CShowItem* at(std::size_t index);
    const CShowItem* at(std::size_t index) const;

private:
    std::vector<std::unique_ptr<CShowItem>> entries_;
    std::size_t cursor_ = 0;
};

} // namespace quillet
