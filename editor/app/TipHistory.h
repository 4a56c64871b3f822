// The tips the tip dialog has shown in this run, so that "Previous Tip" can go back to them and
// "Next Tip" forward again before it reads a new one from the tips file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quillet {

class TipHistory {
public:
    // readNext gives the next tip of the file (CTipOfTheDay::nextTip); empty when it has none.
    explicit TipHistory(std::function<std::string()> readNext) : readNext_(std::move(readNext)) {}

    // The tip after the current one: one shown before, else a new one from the file.
    const std::string& next();
    // The tip before the current one; the current one when there is none before it.
    const std::string& previous();

    bool hasPrevious() const { return current_ > 0; }
    const std::string& current() const;

private:
    std::function<std::string()> readNext_;
    std::vector<std::string> shown_;
    std::size_t current_ = 0;
};

} // namespace quillet
