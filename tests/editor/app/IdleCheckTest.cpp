#include "editor/app/IdleCheck.h"

#include <gtest/gtest.h>

using quillet::IdleCheck;

TEST(IdleCheck, FiresAfterMoreThanFiveQuietSeconds) {
    struct Step {
        std::int64_t now;
        bool busy;
        bool fires;
    };
    const Step steps[] = {
        {100, false, false}, // sets the mark
        {105, false, false}, // five seconds are not more than five
        {106, false, true},  // fires and clears the mark
        {107, false, false}, // new mark
        {110, true, false},  // busy: the mark starts again here
        {115, false, false}, {116, false, true}, {200, false, false}, // new mark
        {211, false, false}, // stale after more than ten seconds: marks again
        {217, false, true},
    };
    IdleCheck check;
    for (const Step& step : steps)
        EXPECT_EQ(check.onIdle(step.now, step.busy), step.fires) << step.now;
}
