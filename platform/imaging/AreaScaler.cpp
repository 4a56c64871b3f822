/*
 * Scales a picture down by area. makeSpans precomputes, for each target column and row, the run of
 * source pixels it covers and fixed-point weights summing to kOne (16384), all in one shared
 * weights vector. scaleRows blends those source rows into one intermediate row, then blends across
 * that row into the target. FollowingScaler calls scaleRows on its own thread, waiting on a
 * condition variable until rowsReady reports enough finished source rows. finish() or the
 * destructor ends and joins that thread.
 */
#include "platform/imaging/AreaScaler.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Non-empty target and no enlarging, so the step in makeSpans is at least 1.
bool AreaScaler::canScale(PixelSize from, PixelSize to) {
    return to.width >= 1 && to.height >= 1 && to.width <= from.width && to.height <= from.height;
}

AreaScaler::AreaScaler(PixelSize from, PixelSize to) : from_(from), to_(to) {
    makeSpans(from.width, to.width, columns_, weights_);
    makeSpans(from.height, to.height, rows_, weights_);
}

// Example: from=5, to=2 gives step 2.5. Target 0 covers pixels 0..2 with coverage 1, 1, 0.5, which
// gives weights 6554, 6554, 3277 and a sum of 16385; the first 6554 drops to 6553. Target 1 covers
// pixels 2..4 with 3277, 6554, 6554; its first 6554 becomes 6553.
void AreaScaler::makeSpans(int from, int to, std::vector<Span>& spans,
                           std::vector<std::uint32_t>& weights) {
    spans.resize(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double begin = i * step;
        const double end = std::min<double>(from, (i + 1) * step);
        Span& span = spans[static_cast<std::size_t>(i)];
        // Clamping to from-1 keeps the first pixel inside the source. `last` is at least first+1,
        // so every span has one pixel.
        span.first = std::min(from - 1, static_cast<int>(begin));
        const int last = std::max(span.first + 1, std::min(from, static_cast<int>(std::ceil(end))));
        span.count = last - span.first;
        span.weights = weights.size();
        std::uint32_t sum = 0;
        std::size_t largest = weights.size();
        for (int j = span.first; j < last; ++j) {
            const double covered = std::min<double>(end, j + 1) - std::max<double>(begin, j);
            const auto weight =
                static_cast<std::uint32_t>(std::lround(std::max(0.0, covered) / step * kOne));
            // On equal weights the earliest is kept as the largest.
            if (largest == weights.size() || weight > weights[largest]) largest = weights.size();
            weights.push_back(weight);
            sum += weight;
        }
        // Rounding may leave the sum a little off one: the largest share takes the difference,
        // so that a flat colour stays exactly that colour.
        weights[largest] += kOne - sum;
    }
}

// One past the span's last row, which is how many top source rows must be final.
int AreaScaler::sourceRowsFor(int targetRow) const {
    const Span& span = rows_[static_cast<std::size_t>(targetRow)];
    return span.first + span.count;
}

// Sums start at kOne/2, so each shift by kShift rounds to the nearest value; kOne*255 plus that
// still fits in 32 bits.
void AreaScaler::scaleRows(const RgbaImage& source, RgbaImage& target, int first, int last) const {
    const std::size_t values = static_cast<std::size_t>(from_.width) * 4;
    std::vector<std::uint32_t> sums(values);
    std::vector<std::uint8_t> column(values);
    for (int y = first; y < last; ++y) {
        // Down first: the covered source rows into one row of the source's width.
        const Span& down = rows_[static_cast<std::size_t>(y)];
        std::fill(sums.begin(), sums.end(), kOne / 2);
        for (int k = 0; k < down.count; ++k) {
            const std::uint32_t weight = weights_[down.weights + static_cast<std::size_t>(k)];
            const std::uint8_t* in = source.row(down.first + k);
            for (std::size_t i = 0; i < values; ++i)
                sums[i] += weight * in[i];
        }
        // The intermediate row is rounded to 8 bits before the horizontal pass.
        for (std::size_t i = 0; i < values; ++i)
            column[i] = static_cast<std::uint8_t>(sums[i] >> kShift);
        // Then across.
        std::uint8_t* out = target.row(y);
        // columns_ holds one Span per target column in order, so `out` advances 4 bytes each.
        for (const Span& across : columns_) {
            std::uint32_t r = kOne / 2, g = kOne / 2, b = kOne / 2, a = kOne / 2;
            const std::uint8_t* in = column.data() + static_cast<std::size_t>(across.first) * 4;
            const std::uint32_t* weight = weights_.data() + across.weights;
            for (int k = 0; k < across.count; ++k, in += 4) {
                r += weight[k] * in[0];
                g += weight[k] * in[1];
                b += weight[k] * in[2];
                a += weight[k] * in[3];
            }
            out[0] = static_cast<std::uint8_t>(r >> kShift);
            out[1] = static_cast<std::uint8_t>(g >> kShift);
            out[2] = static_cast<std::uint8_t>(b >> kShift);
            out[3] = static_cast<std::uint8_t>(a >> kShift);
            out += 4;
        }
    }
}

// thread_ is declared last, so run() starts only once the source reference and scaler are set.
FollowingScaler::FollowingScaler(const RgbaImage& source, PixelSize to)
    : source_(source), scaler_(source.size(), to), thread_([this] { run(); }) {}

// The flag is set under the lock before notifying, so a waiting thread cannot miss it. The join
// keeps the members alive until run() returns.
FollowingScaler::~FollowingScaler() {
    {
        std::lock_guard lock(mutex_);
        abandoned_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void FollowingScaler::rowsReady(int rows) {
    {
        std::lock_guard lock(mutex_);
        ready_ = std::max(ready_, rows);
    }
    changed_.notify_all();
}

// target_ is moved only after join, so no lock is needed. The destructor then finds the thread not
// joinable and skips a second join.
RgbaImage FollowingScaler::finish() {
    rowsReady(source_.height());
    thread_.join();
    return std::move(target_);
}

void FollowingScaler::run() {
    // Made here, not on the decoder's thread: that one has the picture to decode.
    target_ = RgbaImage(scaler_.to().width, scaler_.to().height);
    const int rows = scaler_.to().height;
    int made = 0;
    while (made < rows) {
        int ready = 0;
        {
            std::unique_lock lock(mutex_);
            // The predicate waits for the next unmade row's source rows and makes spurious
            // wake-ups harmless.
            changed_.wait(lock,
                          [&] { return abandoned_ || ready_ >= scaler_.sourceRowsFor(made); });
            if (abandoned_) return;
            ready = ready_;
        }
        // Every target row whose source rows are all there.
        int last = made;
        // Example: 5 source rows to 2, where target rows need 3 and 5 source rows; after
        // rowsReady(4) only row 0 is made.
        while (last < rows && scaler_.sourceRowsFor(last) <= ready)
            ++last;
        scaler_.scaleRows(source_, target_, made, last);
        made = last;
    }
}

} // namespace platform
