#include "editor/model/CShowList.h"

namespace quillet {

void CShowList::clear() {
    entries_.clear();
    cursor_ = 0;
}

CShowItem& CShowList::add(std::string image, std::string info, std::string sound, char soundClass,
                          std::int32_t fadeIn, std::int32_t fadeOut) {
    entries_.push_back(std::make_unique<CShowItem>(std::move(image), std::move(info), std::move(sound),
                                                   soundClass, fadeIn, fadeOut));
    return *entries_.back();
}

CShowItem& CShowList::addCopy(const CShowItem& entry) {
    entries_.push_back(std::make_unique<CShowItem>(entry));
    return *entries_.back();
}

CShowItem* CShowList::next() {
    if (cursor_ >= entries_.size()) return nullptr;
    return entries_[cursor_++].get();
}

CShowItem* CShowList::at(std::size_t index) { return index < entries_.size() ? entries_[index].get() : nullptr; }

const CShowItem* CShowList::at(std::size_t index) const {
    return index < entries_.size() ? entries_[index].get() : nullptr;
}

} // namespace quillet
