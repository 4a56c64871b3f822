// The change from one picture to the next: a fade-out effect that takes the leaving picture
// away and a fade-in effect that brings the coming one, composed pixel by pixel on the CPU.
//
// Effects 1..14 are masks that uncover part of the frame as time runs; 15..22 slide the coming
// picture over the leaving one ("cover", fade-in only); 23 takes every effect in turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvane {

inline constexpr int kNoEffect = 0;
inline constexpr int kLastMaskEffect = 14;
inline constexpr int kLastCoverEffect = 22;
inline constexpr int kEffectsInTurn = 23;

// The name of an effect in the build language ('E' English, 'G' German); empty outside 0..23.
std::string_view transitionName(int effect, char language = 'E');

// 32-bit pixels, rows top to bottom; the channel order does not matter here.
struct ConstFrame {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::size_t stride = 0; // in pixels
};
struct Frame {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::size_t stride = 0; // in pixels
};

// How one change of pictures runs: an optional fade-out phase (leaving picture -> background),
// then a fade-in phase (background or leaving picture -> coming picture).
struct TransitionPlan {
    int fadeOut = 0;                // 1..14, or 0 for none
    int fadeIn = 0;                 // 1..22, or 0 for none
    bool throughBackground = false; // the fade-in starts from the background (after a fade-out)
    bool none() const { return fadeOut == 0 && fadeIn == 0; }
};

// The effects of one change: the leaving entry's fade-out and the coming entry's fade-in, each
// falling back to the show's when the entry has 0. A cover fade-in takes no fade-out. 23 picks
// the next effect of the turn (turn counts the changes so far) as a direct change.
TransitionPlan planTransition(int showFadeIn, int showFadeOut, int leavingFadeOut, int comingFadeIn,
                              unsigned turn);

// Whether pixel (x, y) of a width x height frame is uncovered by mask effect 1..14 at
// progress t (0..1). At t = 0 nothing is uncovered, at t = 1 everything.
bool maskUncovers(int effect, int x, int y, int width, int height, double t);

// One frame of a mask effect: where the mask uncovers, the pixel comes from `to`, elsewhere
// from `from`. All frames have the same size.
void composeMask(int effect, double t, ConstFrame from, ConstFrame to, Frame out);
// One frame of a cover effect 15..22: `to` slides in over `from`.
void composeCover(int effect, double t, ConstFrame from, ConstFrame to, Frame out);
// Either of the two by effect number; effect 0 shows `to` (t > 0) or `from`.
void composeEffect(int effect, double t, ConstFrame from, ConstFrame to, Frame out);

} // namespace orvane
