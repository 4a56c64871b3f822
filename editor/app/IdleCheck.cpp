#include "editor/app/IdleCheck.h"

namespace quillet {

bool IdleCheck::onIdle(std::int64_t nowSeconds, bool busy) {
    if (busy) mark_.reset();
    // A mark older than ten seconds is stale: the program was not idle all that time.
    if (mark_ && nowSeconds - *mark_ > 10) mark_.reset();
    if (!mark_) {
        mark_ = nowSeconds;
        return false;
    }
    if (nowSeconds - *mark_ > 5) {
        mark_.reset();
        return true;
    }
    return false;
}

} // namespace quillet
