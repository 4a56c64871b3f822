/*
 * Keeps show entries as separately allocated items, so a reference returned by add or at stays
 * valid while the vector grows, until that entry is erased. The copy operations deep-copy every
 * entry. insert, erase and move do no range checks and leave that to their caller.
 */
#include "editor/model/CShowList.h"

#include <algorithm>

namespace quillet {

CShowList::CShowList(const CShowList& other) {
    entries_.reserve(other.entries_.size());
    for (const auto& entry : other.entries_)
        entries_.push_back(std::make_unique<CShowItem>(*entry));
}

CShowList& CShowList::operator=(const CShowList& other) {
    // A complete copy is built first and then moved in, so a copy that throws leaves this list
    // unchanged.
    if (this != &other) *this = CShowList(other);
    return *this;
}

void CShowList::clear() {
    entries_.clear();
}

CShowItem& CShowList::add(std::string image, std::string info, std::string sound, char soundClass,
                          std::int32_t fadeIn, std::int32_t fadeOut) {
    entries_.push_back(std::make_unique<CShowItem>(std::move(image), std::move(info),
                                                   std::move(sound), soundClass, fadeIn, fadeOut));
    return *entries_.back();
}

CShowItem& CShowList::addCopy(const CShowItem& entry) {
    entries_.push_back(std::make_unique<CShowItem>(entry));
    return *entries_.back();
}

CShowItem* CShowList::at(std::size_t index) {
    return index < entries_.size() ? entries_[index].get() : nullptr;
}

const CShowItem* CShowList::at(std::size_t index) const {
    return index < entries_.size() ? entries_[index].get() : nullptr;
}

void CShowList::insert(std::size_t at, std::vector<CShowItem> entries) {
    std::vector<std::unique_ptr<CShowItem>> owned;
    owned.reserve(entries.size());
    for (CShowItem& entry : entries)
        owned.push_back(std::make_unique<CShowItem>(std::move(entry)));
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at),
                    std::make_move_iterator(owned.begin()), std::make_move_iterator(owned.end()));
}

void CShowList::erase(std::size_t first, std::size_t count) {
    const auto begin = entries_.begin() + static_cast<std::ptrdiff_t>(first);
    entries_.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
}

void CShowList::move(std::size_t first, std::size_t count, std::size_t destination) {
    const auto begin = entries_.begin();
    const auto f = static_cast<std::ptrdiff_t>(first), n = static_cast<std::ptrdiff_t>(count),
               d = static_cast<std::ptrdiff_t>(destination);
    // Moving back rotates [d, f + n) so the block starts at d. For example, first 3, count 2 and
    // destination 1 turn A B C D E F into A D E B C F.
    if (d < f)
        std::rotate(begin + d, begin + f, begin + f + n);
    else if (d > f)
        std::rotate(begin + f, begin + f + n, begin + d + n);
}

} // namespace quillet
