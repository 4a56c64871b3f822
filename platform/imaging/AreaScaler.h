// Smooth scaling down by area: each pixel of the smaller picture is the average of the source
// pixels it covers, each weighted by how much of it is covered (a box filter, which keeps a
// photo's detail without the shimmer of skipped pixels). The channels are averaged as they are,
// which is right for opaque and premultiplied pictures.
//
// It works by bands of rows, so that it can follow a decoder down the picture: FollowingScaler
// scales on a thread of its own the rows a decoder has finished while the decoder goes on with
// the next ones, and the scaled copy is ready almost as soon as the decode is.
#pragma once

#include "platform/imaging/RgbaImage.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class AreaScaler {
public:
    // `to` is not larger than `from` in either direction, and neither is empty.
    AreaScaler(PixelSize from, PixelSize to);

    PixelSize from() const { return from_; }
    PixelSize to() const { return to_; }
    // How many source rows (from the top) target row y is made of.
    int sourceRowsFor(int targetRow) const;
    // Makes target rows [first, last) from the source rows they cover.
    void scaleRows(const RgbaImage& source, RgbaImage& target, int first, int last) const;

    // Whether a picture of size `from` can be scaled down to `to` this way.
    static bool canScale(PixelSize from, PixelSize to);

private:
    // The source pixels (columns or rows) of one target pixel and their weights, which add up
    // to kOne.
    struct Span {
        int first = 0;
        int count = 0;
        std::size_t weights = 0; // index of the first weight
    };
    static constexpr std::uint32_t kShift = 14;
    static constexpr std::uint32_t kOne = 1u << kShift;
    static void makeSpans(int from, int to, std::vector<Span>& spans,
                          std::vector<std::uint32_t>& weights);

    PixelSize from_;
    PixelSize to_;
    std::vector<Span> columns_;
    std::vector<Span> rows_;
    std::vector<std::uint32_t> weights_;
};

// Scales `source` to `to` on a thread of its own while a decoder fills it from the top. The
// source must stay where it is until finish() returns or the scaler is destroyed.
class FollowingScaler {
public:
    FollowingScaler(const RgbaImage& source, PixelSize to);
    ~FollowingScaler(); // a decode that broke off: the thread stops and is joined
    FollowingScaler(const FollowingScaler&) = delete;
    FollowingScaler& operator=(const FollowingScaler&) = delete;

    // The decoder: rows [0, rows) of the source are final.
    void rowsReady(int rows);
    // Every source row is final: waits for the scaled picture and returns it.
    RgbaImage finish();

private:
    void run();

    const RgbaImage& source_;
    AreaScaler scaler_;
    RgbaImage target_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int ready_ = 0;          // source rows final, under the mutex
    bool abandoned_ = false; // under the mutex
    std::thread thread_;     // last: starts when everything above exists
};

} // namespace platform
