/*
 * Checks the picture transitions. composeEffect writes each pixel of an output frame from either
 * the leaving or the coming frame. maskUncovers says, for one pixel of an effect at progress t
 * from 0 to 1, which of the two it takes. planTransition picks the fade-out and fade-in between
 * two entries, and transitionName gives an effect's text. The frames are filled with two flat
 * values, so counting them shows how far an effect has got and whether a pixel was blended or left
 * unwritten.
 */
#include "player/Transitions.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

// Two distinct values, so a count of each in the output tells leaving pixels from coming ones.
constexpr std::uint32_t kFrom = 0xFF0000FFu;
constexpr std::uint32_t kTo = 0xFF00FF00u;

struct Frames {
    int w, h;
    std::vector<std::uint32_t> from, to, out;
    // Rows are packed, so each view passes the width as its row length; out starts at zero, so an
    // unwritten pixel counts as neither picture.
    Frames(int width, int height)
        : w(width), h(height), from(static_cast<std::size_t>(w * h), kFrom),
          to(static_cast<std::size_t>(w * h), kTo), out(static_cast<std::size_t>(w * h), 0) {}
    std::size_t count(std::uint32_t value) const {
        return static_cast<std::size_t>(std::count(out.begin(), out.end(), value));
    }
    void compose(int effect, double t) {
        composeEffect(effect, t, {from.data(), w, h, static_cast<std::size_t>(w)},
                      {to.data(), w, h, static_cast<std::size_t>(w)},
                      {out.data(), w, h, static_cast<std::size_t>(w)});
    }
};

// At 0.5 more than a tenth of the pixels must be coming and more than a twentieth still leaving.
// At 1.0 up to w + h pixels may still be leaving, room for one unfinished row and column: 158 of
// 5917 on 97x61.
TEST(Transitions, EveryEffectRunsFromTheLeavingToTheComingPicture) {
    for (int effect = 1; effect <= kLastCoverEffect; ++effect) {
        for (const auto& [w, h] : {std::pair{97, 61}, std::pair{160, 90}}) {
            Frames f(w, h);
            const std::size_t all = static_cast<std::size_t>(w * h);
            f.compose(effect, 0.0);
            EXPECT_EQ(f.count(kFrom), all) << "effect " << effect << " at the start";
            f.compose(effect, 0.5);
            EXPECT_GT(f.count(kTo), all / 10) << "effect " << effect << " half way";
            EXPECT_GT(f.count(kFrom), all / 20) << "effect " << effect << " half way";
            EXPECT_EQ(f.count(kFrom) + f.count(kTo), all)
                << "effect " << effect << " writes every pixel";
            f.compose(effect, 1.0);
            EXPECT_GE(f.count(kTo), all - static_cast<std::size_t>(w + h))
                << "effect " << effect << " at the end";
        }
    }
}

TEST(Transitions, ComposedFramesFollowTheMaskPixelForPixel) {
    // The composition copies whole spans; every pixel must still be where the mask says.
    for (int effect = 1; effect <= kLastMaskEffect; ++effect)
        for (const double t : {0.13, 0.5, 0.87})
            for (const auto& [w, h] : {std::pair{97, 61}, std::pair{64, 64}}) {
                Frames f(w, h);
                f.compose(effect, t);
                int wrong = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        wrong += f.out[static_cast<std::size_t>(y * w + x)] !=
                                 (maskUncovers(effect, x, y, w, h, t) ? kTo : kFrom);
                EXPECT_EQ(wrong, 0)
                    << "effect " << effect << " at " << t << " on " << w << "x" << h;
            }
}

// Each case is checked on a 100x100 frame at t = 0.1: the first pixel must already show the coming
// picture, the second must not.
TEST(Transitions, MasksUncoverFromTheNamedSide) {
    struct Case {
        int effect;
        int x, y;         // a pixel that is uncovered early (t = 0.1)
        int lateX, lateY; // and one that is not yet
    };
    const Case cases[] = {
        {1, 0, 50, 99, 50},  {2, 99, 50, 0, 50},   {3, 50, 0, 50, 99},  {4, 50, 99, 50, 0},
        {5, 0, 50, 50, 50},  {6, 50, 50, 0, 0},    {13, 50, 10, 0, 10}, {14, 10, 50, 10, 0},
        {9, 52, 10, 40, 10}, {10, 40, 10, 60, 10},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(maskUncovers(c.effect, c.x, c.y, 100, 100, 0.1)) << c.effect;
        EXPECT_FALSE(maskUncovers(c.effect, c.lateX, c.lateY, 100, 100, 0.1)) << c.effect;
    }
}

// An entry's own fade-out or fade-in replaces the show's; throughBackground is set only where a
// fade-out runs.
TEST(Transitions, PlanTakesEntryEffectsBeforeTheShowsAndCoverMeansNoFadeOut) {
    struct Case {
        int showIn, showOut, leavingOut, comingIn;
        int fadeOut, fadeIn;
        bool throughBackground;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, false},   // none
        {3, 5, 0, 0, 5, 3, true},    // the show's pair: fade out to the background, fade in
        {3, 5, 2, 0, 2, 3, true},    // the leaving entry's own fade-out
        {3, 5, 0, 7, 5, 7, true},    // the coming entry's own fade-in
        {16, 3, 0, 0, 0, 16, false}, // a cover fade-in takes no fade-out
        {0, 18, 0, 0, 0, 0, false},  // cover effects cannot fade out
        {1, 0, 0, 0, 0, 1, false},   // fade-in only: straight over the leaving picture
        {0, 4, 0, 0, 4, 0, true},    // fade-out only
        {99, -1, 0, 0, 0, 0, false}, // unknown ids do nothing
    };
    for (const Case& c : cases) {
        // The last argument is the turn for automatic selection, 0 here.
        const TransitionPlan plan =
            planTransition(c.showIn, c.showOut, c.leavingOut, c.comingIn, 0);
        EXPECT_EQ(plan.fadeOut, c.fadeOut) << c.showIn << "/" << c.showOut;
        EXPECT_EQ(plan.fadeIn, c.fadeIn) << c.showIn << "/" << c.showOut;
        EXPECT_EQ(plan.throughBackground, c.throughBackground) << c.showIn << "/" << c.showOut;
    }
}

// Effect 23 in both slots asks for automatic selection: turn n gives effect n + 1, and turn 22
// wraps back to effect 1.
TEST(Transitions, AutomaticSelectionTakesEveryEffectInTurn) {
    std::vector<int> seen;
    for (unsigned turn = 0; turn < 23; ++turn)
        seen.push_back(planTransition(23, 23, 0, 0, turn).fadeIn);
    for (int effect = 1; effect <= kLastCoverEffect; ++effect)
        EXPECT_EQ(seen[static_cast<std::size_t>(effect - 1)], effect);
    EXPECT_EQ(seen[22], 1); // and round again
}

// 'G' selects the German names; ids outside the table give an empty text.
TEST(Transitions, NamesInBothLanguages) {
    EXPECT_EQ(transitionName(1), "From left to right");
    EXPECT_EQ(transitionName(23), "Automatic selection");
    EXPECT_EQ(transitionName(15, 'G'), "Von rechts überdecken");
    EXPECT_EQ(transitionName(24), "");
    EXPECT_EQ(transitionName(-1), "");
}

} // namespace
} // namespace orvane
