#include "editor/app/TipHistory.h"

namespace quillet {

const std::string& TipHistory::next() {
    if (current_ + 1 < shown_.size()) {
        ++current_;
        return shown_[current_];
    }
    std::string tip = readNext_();
    // A file without tips gives nothing new; what is shown stays.
    if (tip.empty()) return current();
    shown_.push_back(std::move(tip));
    current_ = shown_.size() - 1;
    return shown_[current_];
}

const std::string& TipHistory::previous() {
    if (current_ > 0) --current_;
    return current();
}

const std::string& TipHistory::current() const {
    static const std::string none;
    return shown_.empty() ? none : shown_[current_];
}

} // namespace quillet
