// The idle rule: after more than five quiet seconds the main window is asked for its idle
// work (command 142: the grid's idle check and the help assistant).
#pragma once

#include <cstdint>
#include <optional>

namespace quillet {

class IdleCheck {
public:
    // Called from the idle handler with the current time in seconds. True when command 142
    // is due now.
    bool onIdle(std::int64_t nowSeconds, bool busy);

private:
    std::optional<std::int64_t> mark_;
};

} // namespace quillet
