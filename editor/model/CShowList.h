// The ordered entries of a show. The show's own list is changed only through CShowProject,
// which keeps the show's limit and tells its listeners; a free-standing list (an image list
// being read, a converted earlier show) is built with add.
#pragma once

#include "editor/model/CShowItem.h"

#include <memory>
#include <vector>

namespace quillet {

class CShowList {
public:
    CShowList() = default;
    CShowList(const CShowList& other);
    CShowList& operator=(const CShowList& other);
    CShowList(CShowList&&) noexcept = default;
    CShowList& operator=(CShowList&&) noexcept = default;

    void clear();
    std::size_t count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    CShowItem& add(std::string image, std::string info, std::string sound, char soundClass,
                   std::int32_t fadeIn, std::int32_t fadeOut);
    CShowItem& addCopy(const CShowItem& entry);

    // nullptr when index is not below the count.
    CShowItem* at(std::size_t index);
    const CShowItem* at(std::size_t index) const;

    // The structural steps CShowProject takes; positions must be valid.
    void insert(std::size_t at, std::vector<CShowItem> entries);
    void erase(std::size_t first, std::size_t count);
    // Entries [first, first + count) end up starting at destination.
    void move(std::size_t first, std::size_t count, std::size_t destination);

private:
    std::vector<std::unique_ptr<CShowItem>> entries_;
};

} // namespace quillet
