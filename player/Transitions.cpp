#include "player/Transitions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace orvane {
namespace {

struct EffectName {
    std::string_view english;
    std::string_view german;
};

// The German names are held as UTF-8 like every text in memory.
constexpr std::array<EffectName, 24> kEffectNames{{
    {"None fade effects", "Kein Überblendeffekt"},
    {"From left to right", "Von links nach rechts"},
    {"From right to left", "Von rechts nach links"},
    {"From top to bottom", "Von oben nach unten"},
    {"From bottom to top", "Von unten nach oben"},
    {"From outside to inside", "Von Außen nach Innen"},
    {"From inside to outside", "Von Innen nach Außen"},
    {"Horiziontal stripes", "Horizontale Streifen"},
    {"Vertical stripes", "Vertikale Streifen"},
    {"Circular to right", "Kreisförmig nach rechts"},
    {"Circulat to left", "Kreisförmig nach links"},
    {"Quarder pattern-1", "Quadrat-Muster 1"},
    {"Quarder pattern-2", "Quadrat-Muster 2"},
    {"Horizontal extend", "Horizontal ausbreiten"},
    {"Vertical extend", "Vertikal ausbreiten"},
    {"Cover from right", "Von rechts überdecken"},
    {"Cover from left", "Von links überdecken"},
    {"Cover from top", "Von oben überdecken"},
    {"Cover from bottom", "Von unten überdecken"},
    {"Cover horizonthal", "Horizontal überdecken"},
    {"Cover vertical", "Vertikal überdecken"},
    {"Cover from Inside", "Von Innen überdecken"},
    {"Cover from Outside", "Von Außen überdecken"},
    {"Automatic selection", "Automatische Auswahl"},
}};

constexpr int kStripes = 12; // bands of the stripe effects
// Cell size of the square patterns: about ten cells across the shorter side.
int squareSize(int width, int height) {
    return std::max(4, std::min(width, height) / 10);
}

bool isMask(int effect) {
    return effect >= 1 && effect <= kLastMaskEffect;
}
bool isCover(int effect) {
    return effect > kLastMaskEffect && effect <= kLastCoverEffect;
}

// A fixed shuffle of the cells of the second square pattern: where in the run each cell opens.
double cellOrder(int cx, int cy) {
    std::uint32_t h =
        static_cast<std::uint32_t>(cx) * 73856093u ^ static_cast<std::uint32_t>(cy) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<double>(h % 1024u) / 1024.0;
}

// The angle of (x, y) around the centre, clockwise from the top, 0..1 of a full turn.
double turnFraction(int x, int y, int width, int height) {
    const double dx = x + 0.5 - width / 2.0;
    const double dy = y + 0.5 - height / 2.0;
    double angle = std::atan2(dx, -dy); // 0 at the top, growing clockwise
    if (angle < 0) angle += 2 * std::numbers::pi;
    return angle / (2 * std::numbers::pi);
}

void copyRow(const ConstFrame& src, int sy, int sx, Frame& out, int y, int x, int count) {
    if (count <= 0) return;
    std::memcpy(out.pixels + static_cast<std::size_t>(y) * out.stride + x,
                src.pixels + static_cast<std::size_t>(sy) * src.stride + sx,
                static_cast<std::size_t>(count) * sizeof(std::uint32_t));
}

// One row from segments on which `uncovers` is monotone (a prefix or a suffix is uncovered).
template <typename Uncovers>
void composeRowBySegments(int y, const std::vector<int>& cuts, const ConstFrame& from,
                          const ConstFrame& to, Frame& out, Uncovers&& uncovers) {
    for (std::size_t s = 0; s + 1 < cuts.size(); ++s) {
        const int a = cuts[s], b = cuts[s + 1];
        if (a >= b) continue;
        const bool first = uncovers(a), last = uncovers(b - 1);
        if (first == last) {
            copyRow(first ? to : from, y, a, out, y, a, b - a);
            continue;
        }
        int lo = a + 1, hi = b - 1; // the first x whose state differs from a's lies in [lo, hi]
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (uncovers(mid) != first)
                hi = mid;
            else
                lo = mid + 1;
        }
        copyRow(first ? to : from, y, a, out, y, a, lo - a);
        copyRow(last ? to : from, y, lo, out, y, lo, b - lo);
    }
}

} // namespace

std::string_view transitionName(int effect, char language) {
    if (effect < 0 || effect >= static_cast<int>(kEffectNames.size())) return {};
    return language == 'G' ? kEffectNames[static_cast<std::size_t>(effect)].german
                           : kEffectNames[static_cast<std::size_t>(effect)].english;
}

TransitionPlan planTransition(int showFadeIn, int showFadeOut, int leavingFadeOut, int comingFadeIn,
                              unsigned turn) {
    int fadeOut = leavingFadeOut != 0 ? leavingFadeOut : showFadeOut;
    int fadeIn = comingFadeIn != 0 ? comingFadeIn : showFadeIn;
    TransitionPlan plan;
    if (fadeIn == kEffectsInTurn || fadeOut == kEffectsInTurn) {
        plan.fadeIn = static_cast<int>(turn % kLastCoverEffect) + 1;
        return plan;
    }
    if (!isMask(fadeOut)) fadeOut = 0;
    if (!isMask(fadeIn) && !isCover(fadeIn)) fadeIn = 0;
    if (isCover(fadeIn)) fadeOut = 0;
    plan.fadeOut = fadeOut;
    plan.fadeIn = fadeIn;
    plan.throughBackground = fadeOut != 0;
    return plan;
}

bool maskUncovers(int effect, int x, int y, int width, int height, double t) {
    if (t <= 0) return false;
    if (t >= 1) return true;
    const double w = width, h = height;
    switch (effect) {
    case 1:
        return x < t * w;
    case 2:
        return x >= (1 - t) * w;
    case 3:
        return y < t * h;
    case 4:
        return y >= (1 - t) * h;
    case 5: { // a frame closing in from the edges
        const double edge =
            std::min({x / (w / 2), (w - 1 - x) / (w / 2), y / (h / 2), (h - 1 - y) / (h / 2)});
        return edge < t;
    }
    case 6: // a rectangle opening from the centre
        return std::abs(x + 0.5 - w / 2) < t * w / 2 && std::abs(y + 0.5 - h / 2) < t * h / 2;
    case 7: {
        const double band = h / kStripes;
        return std::fmod(y, band) < t * band;
    }
    case 8: {
        const double band = w / kStripes;
        return std::fmod(x, band) < t * band;
    }
    case 9:
        return turnFraction(x, y, width, height) < t;
    case 10:
        return 1 - turnFraction(x, y, width, height) < t;
    case 11: { // each square opens from its own centre
        const int size = squareSize(width, height);
        const int cx = x % size, cy = y % size;
        const double half = size / 2.0;
        return std::abs(cx + 0.5 - half) < t * half && std::abs(cy + 0.5 - half) < t * half;
    }
    case 12: {
        const int size = squareSize(width, height);
        return cellOrder(x / size, y / size) < t;
    }
    case 13:
        return std::abs(x + 0.5 - w / 2) < t * w / 2;
    case 14:
        return std::abs(y + 0.5 - h / 2) < t * h / 2;
    default:
        return true;
    }
}

void composeMask(int effect, double t, ConstFrame from, ConstFrame to, Frame out) {
    const int w = out.width, h = out.height;
    // Effects whose mask depends on x alone are the same on every row: one row of decisions,
    // then spans copied with memcpy. Likewise whole rows for the effects on y alone.
    const bool byX = effect == 1 || effect == 2 || effect == 8 || effect == 13;
    const bool byY = effect == 3 || effect == 4 || effect == 7 || effect == 14;
    if (byY) {
        for (int y = 0; y < h; ++y)
            copyRow(maskUncovers(effect, 0, y, w, h, t) ? to : from, y, 0, out, y, 0, w);
        return;
    }
    if (byX) {
        std::vector<std::uint8_t> uncovered(static_cast<std::size_t>(w));
        for (int x = 0; x < w; ++x)
            uncovered[static_cast<std::size_t>(x)] = maskUncovers(effect, x, 0, w, h, t);
        for (int y = 0; y < h; ++y) {
            int x = 0;
            while (x < w) {
                const bool side = uncovered[static_cast<std::size_t>(x)];
                int end = x + 1;
                while (end < w &&
                       static_cast<bool>(uncovered[static_cast<std::size_t>(end)]) == side)
                    ++end;
                copyRow(side ? to : from, y, x, out, y, x, end - x);
                x = end;
            }
        }
        return;
    }
    // The rest (5, 6, 9, 10, 11, 12): each row splits into segments along which the mask is
    // monotone (uncovered as a prefix or a suffix): the centre line, and the cells and their
    // centres for the square patterns. A binary search finds each boundary; spans are copied.
    std::vector<int> cuts{0, w / 2, w};
    if (effect == 11 || effect == 12) {
        const int size = squareSize(w, h);
        cuts.clear();
        for (int x = 0; x < w; x += size) {
            cuts.push_back(x);
            cuts.push_back(std::min(w, x + size / 2));
        }
        cuts.push_back(w);
    }
    for (int y = 0; y < h; ++y)
        composeRowBySegments(y, cuts, from, to, out,
                             [&](int x) { return maskUncovers(effect, x, y, w, h, t); });
}

void composeCover(int effect, double t, ConstFrame from, ConstFrame to, Frame out) {
    const int w = out.width, h = out.height;
    t = std::clamp(t, 0.0, 1.0);
    const int dx = static_cast<int>(std::lround(t * w)); // how far the coming picture is in
    const int dy = static_cast<int>(std::lround(t * h));
    for (int y = 0; y < h; ++y)
        copyRow(from, y, 0, out, y, 0, w);
    switch (effect) {
    case 15: // from the right: its left part shows at the right edge
        for (int y = 0; y < h; ++y)
            copyRow(to, y, 0, out, y, w - dx, dx);
        break;
    case 16:
        for (int y = 0; y < h; ++y)
            copyRow(to, y, w - dx, out, y, 0, dx);
        break;
    case 17:
        for (int y = 0; y < dy; ++y)
            copyRow(to, h - dy + y, 0, out, y, 0, w);
        break;
    case 18:
        for (int y = 0; y < dy; ++y)
            copyRow(to, y, 0, out, h - dy + y, 0, w);
        break;
    case 19: { // both halves slide in from the sides and meet in the middle
        const int half = w / 2, in = dx / 2;
        for (int y = 0; y < h; ++y) {
            copyRow(to, y, half - in, out, y, 0, in);
            copyRow(to, y, half, out, y, w - in, std::min(in, w - half));
        }
        break;
    }
    case 20: {
        const int half = h / 2, in = dy / 2;
        for (int y = 0; y < in; ++y)
            copyRow(to, half - in + y, 0, out, y, 0, w);
        for (int y = 0; y < in && half + y < h; ++y)
            copyRow(to, half + y, 0, out, h - in + y, 0, w);
        break;
    }
    case 21: { // the coming picture grows from the centre, shrunk into the growing rectangle
        if (dx <= 0 || dy <= 0) break;
        const int left = (w - dx) / 2, top = (h - dy) / 2;
        std::vector<int> sourceX(static_cast<std::size_t>(dx));
        for (int i = 0; i < dx; ++i)
            sourceX[static_cast<std::size_t>(i)] =
                static_cast<int>(static_cast<long long>(i) * w / dx);
        for (int y = 0; y < dy; ++y) {
            const int sy = static_cast<int>(static_cast<long long>(y) * h / dy);
            const std::uint32_t* src = to.pixels + static_cast<std::size_t>(sy) * to.stride;
            std::uint32_t* dst = out.pixels + static_cast<std::size_t>(top + y) * out.stride + left;
            for (int i = 0; i < dx; ++i)
                dst[i] = src[sourceX[static_cast<std::size_t>(i)]];
        }
        break;
    }
    case 22: { // the four quarters come in from the corners and meet in the middle
        const int hw = w / 2, hh = h / 2, inX = dx / 2, inY = dy / 2;
        for (int y = 0; y < inY; ++y) {
            copyRow(to, hh - inY + y, hw - inX, out, y, 0, inX);                   // top left
            copyRow(to, hh - inY + y, hw, out, y, w - inX, std::min(inX, w - hw)); // top right
        }
        for (int y = 0; y < inY && hh + y < h; ++y) {
            copyRow(to, hh + y, hw - inX, out, h - inY + y, 0, inX); // bottom left
            copyRow(to, hh + y, hw, out, h - inY + y, w - inX,
                    std::min(inX, w - hw)); // bottom right
        }
        break;
    }
    default:
        break;
    }
}

void composeEffect(int effect, double t, ConstFrame from, ConstFrame to, Frame out) {
    if (isMask(effect)) {
        composeMask(effect, t, from, to, out);
    } else if (isCover(effect)) {
        composeCover(effect, t, from, to, out);
    } else {
        const ConstFrame& shown = t > 0 ? to : from;
        for (int y = 0; y < out.height; ++y)
            copyRow(shown, y, 0, out, y, 0, out.width);
    }
}

} // namespace orvane
