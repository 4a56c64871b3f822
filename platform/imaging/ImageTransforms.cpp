#include "platform/imaging/ImageTransforms.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

bool orientationSwapsAxes(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

RgbaImage applyOrientation(RgbaImage stored, int orientation) {
    if (orientation < 2 || orientation > 8 || stored.empty()) return stored;
    const int w = stored.width();
    const int h = stored.height();
    const bool swap = orientationSwapsAxes(orientation);
    RgbaImage out(swap ? h : w, swap ? w : h);
    for (int y = 0; y < out.height(); ++y) {
        std::uint8_t* target = out.row(y);
        for (int x = 0; x < out.width(); ++x) {
            int sx = x;
            int sy = y;
            switch (orientation) {
            case 2: // mirrored left to right
                sx = w - 1 - x;
                break;
            case 3: // turned 180 degrees
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            case 4: // mirrored top to bottom
                sy = h - 1 - y;
                break;
            case 5: // transposed
                sx = y;
                sy = x;
                break;
            case 6: // needs a quarter turn clockwise
                sx = y;
                sy = h - 1 - x;
                break;
            case 7: // transversed
                sx = w - 1 - y;
                sy = h - 1 - x;
                break;
            case 8: // needs a quarter turn anticlockwise
                sx = w - 1 - y;
                sy = x;
                break;
            default:
                break;
            }
            std::memcpy(target + static_cast<std::size_t>(x) * 4,
                        stored.row(sy) + static_cast<std::size_t>(sx) * 4, 4);
        }
    }
    return out;
}

namespace {

// For one axis: which source pixels each target pixel covers and by how much.
struct Span {
    int first = 0;
    std::vector<float> weights; // for first, first + 1, ...; they add up to 1
};

std::vector<Span> coverage(int sourceLength, int targetLength) {
    std::vector<Span> spans(static_cast<std::size_t>(targetLength));
    const double scale = static_cast<double>(sourceLength) / targetLength;
    for (int t = 0; t < targetLength; ++t) {
        double begin = t * scale;
        double end = begin + scale;
        if (scale < 1.0) {
            // Enlarging: a target pixel covers less than one source pixel; take the pixel at
            // its centre so that edges stay sharp, as a stretched bitmap does.
            const int s = std::min(static_cast<int>((t + 0.5) * scale), sourceLength - 1);
            spans[t].first = s;
            spans[t].weights = {1.0f};
            continue;
        }
        const int first = static_cast<int>(std::floor(begin));
        const int last = std::min(static_cast<int>(std::ceil(end)) - 1, sourceLength - 1);
        Span& span = spans[t];
        span.first = first;
        for (int s = first; s <= last; ++s) {
            const double covered = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
            span.weights.push_back(static_cast<float>(std::max(covered, 0.0) / scale));
        }
    }
    return spans;
}

bool isOpaque(const RgbaImage& picture) {
    const std::uint8_t* p = picture.data();
    for (std::size_t i = 3; i < picture.byteCount(); i += 4)
        if (p[i] != 255) return false;
    return true;
}

// The weights of a span in fixed point (kWeightOne is 1), adding up to exactly kWeightOne: the
// rounding is given to the largest weight.
constexpr int kWeightBits = 14;
constexpr std::uint32_t kWeightOne = 1u << kWeightBits;

struct FixedSpan {
    int first = 0;
    std::vector<std::uint32_t> weights;
};

std::vector<FixedSpan> fixedCoverage(int sourceLength, int targetLength) {
    std::vector<FixedSpan> fixed;
    fixed.reserve(static_cast<std::size_t>(targetLength));
    for (const Span& span : coverage(sourceLength, targetLength)) {
        FixedSpan out{span.first, {}};
        std::uint32_t total = 0;
        std::size_t largest = 0;
        for (std::size_t k = 0; k < span.weights.size(); ++k) {
            out.weights.push_back(
                static_cast<std::uint32_t>(std::lround(span.weights[k] * kWeightOne)));
            total += out.weights.back();
            if (span.weights[k] > span.weights[largest]) largest = k;
        }
        out.weights[largest] += kWeightOne - total; // wraps back to the right sum
        fixed.push_back(std::move(out));
    }
    return fixed;
}

// The spans of one axis side by side with the same number of taps each (the longest span's),
// zero weights filling the shorter ones, so that the inner loop has a fixed length.
struct FlatSpans {
    int taps = 1;
    std::vector<int> first;
    std::vector<std::uint32_t> weights; // taps per target pixel
};

FlatSpans flatSpans(int sourceLength, int targetLength) {
    const std::vector<FixedSpan> spans = fixedCoverage(sourceLength, targetLength);
    FlatSpans flat;
    for (const FixedSpan& span : spans)
        flat.taps = std::max(flat.taps, static_cast<int>(span.weights.size()));
    flat.taps = std::min(flat.taps, sourceLength);
    for (const FixedSpan& span : spans) {
        // Near the end the window starts earlier, so that it never reaches past the source.
        const int first = std::max(0, std::min(span.first, sourceLength - flat.taps));
        flat.first.push_back(first);
        const std::size_t at = flat.weights.size();
        flat.weights.resize(at + static_cast<std::size_t>(flat.taps), 0);
        for (std::size_t k = 0; k < span.weights.size(); ++k)
            flat.weights[at + static_cast<std::size_t>(span.first - first) + k] = span.weights[k];
    }
    return flat;
}

constexpr int kKeptBits = 8; // below the point in the horizontal pass: 0 ... 255 << 8

// The horizontal pass over every row: three channels of each target pixel. Taps is the number
// of taps when known at compile time, else 0.
template <int Taps>
void horizontalPass(const RgbaImage& source, const FlatSpans& columns, int width,
                    std::uint16_t* horizontal) {
    const int taps = Taps > 0 ? Taps : columns.taps;
    const std::size_t rowLength = static_cast<std::size_t>(width) * 3;
    constexpr int kShift = kWeightBits - kKeptBits;
    constexpr std::uint32_t kHalf = 1u << (kShift - 1);
    for (int y = 0; y < source.height(); ++y) {
        const std::uint8_t* in = source.row(y);
        std::uint16_t* q = horizontal + rowLength * static_cast<std::size_t>(y);
        const std::uint32_t* weight = columns.weights.data();
        for (int x = 0; x < width; ++x, q += 3, weight += taps) {
            const std::uint8_t* p =
                in + static_cast<std::size_t>(columns.first[static_cast<std::size_t>(x)]) * 4;
            std::uint32_t r = 0, g = 0, b = 0;
            for (int k = 0; k < taps; ++k, p += 4) {
                r += p[0] * weight[k];
                g += p[1] * weight[k];
                b += p[2] * weight[k];
            }
            q[0] = static_cast<std::uint16_t>((r + kHalf) >> kShift);
            q[1] = static_cast<std::uint16_t>((g + kHalf) >> kShift);
            q[2] = static_cast<std::uint16_t>((b + kHalf) >> kShift);
        }
    }
}

// The same averaging for an opaque picture in integers: no alpha to weigh the colours by,
// which is much quicker (the grid scales every cached thumbnail so). Colours come out within
// one step of the exact average.
RgbaImage resampledOpaque(const RgbaImage& source, int width, int height) {
    const FlatSpans columns = flatSpans(source.width(), width);
    const std::vector<FixedSpan> rows = fixedCoverage(source.height(), height);
    const std::size_t rowLength = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint16_t> horizontal(rowLength * static_cast<std::size_t>(source.height()));
    switch (columns.taps) {
    case 1:
        horizontalPass<1>(source, columns, width, horizontal.data());
        break;
    case 2:
        horizontalPass<2>(source, columns, width, horizontal.data());
        break;
    case 3:
        horizontalPass<3>(source, columns, width, horizontal.data());
        break;
    case 4:
        horizontalPass<4>(source, columns, width, horizontal.data());
        break;
    default:
        horizontalPass<0>(source, columns, width, horizontal.data());
        break;
    }
    RgbaImage result(width, height);
    std::vector<std::uint32_t> sum(rowLength);
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0u);
        const FixedSpan& span = rows[static_cast<std::size_t>(y)];
        for (std::size_t k = 0; k < span.weights.size(); ++k) {
            const std::uint16_t* in =
                horizontal.data() +
                rowLength * static_cast<std::size_t>(span.first + static_cast<int>(k));
            const std::uint32_t weight = span.weights[k];
            for (std::size_t i = 0; i < rowLength; ++i)
                sum[i] += in[i] * weight;
        }
        constexpr int kShift = kWeightBits + kKeptBits;
        constexpr std::uint32_t kHalf = 1u << (kShift - 1);
        std::uint8_t* out = result.row(y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t* s = sum.data() + static_cast<std::size_t>(x) * 3;
            std::uint8_t* p = out + static_cast<std::size_t>(x) * 4;
            p[0] =
                static_cast<std::uint8_t>(std::min<std::uint32_t>((s[0] + kHalf) >> kShift, 255));
            p[1] =
                static_cast<std::uint8_t>(std::min<std::uint32_t>((s[1] + kHalf) >> kShift, 255));
            p[2] =
                static_cast<std::uint8_t>(std::min<std::uint32_t>((s[2] + kHalf) >> kShift, 255));
            p[3] = 255;
        }
    }
    return result;
}

} // namespace

RgbaImage resampled(const RgbaImage& source, int width, int height) {
    if (source.empty() || width < 1 || height < 1) return {};
    if (source.width() == width && source.height() == height) return source;
    // Only downscaling both ways: enlarging keeps the general path's nearest pixels.
    if (width <= source.width() && height <= source.height() && isOpaque(source))
        return resampledOpaque(source, width, height);
    const std::vector<Span> columns = coverage(source.width(), width);
    const std::vector<Span> rows = coverage(source.height(), height);

    // Horizontal pass into premultiplied floats, then the vertical pass into the result.
    const std::size_t rowLength = static_cast<std::size_t>(width) * 4;
    std::vector<float> horizontal(rowLength * static_cast<std::size_t>(source.height()));
    for (int y = 0; y < source.height(); ++y) {
        const std::uint8_t* in = source.row(y);
        float* out = horizontal.data() + rowLength * static_cast<std::size_t>(y);
        for (int x = 0; x < width; ++x) {
            const Span& span = columns[x];
            float r = 0, g = 0, b = 0, a = 0;
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const std::uint8_t* p = in + static_cast<std::size_t>(span.first + k) * 4;
                const float wa = span.weights[k] * p[3];
                r += p[0] * wa;
                g += p[1] * wa;
                b += p[2] * wa;
                a += wa;
            }
            float* q = out + static_cast<std::size_t>(x) * 4;
            q[0] = r;
            q[1] = g;
            q[2] = b;
            q[3] = a;
        }
    }

    RgbaImage result(width, height);
    std::vector<float> sum(rowLength);
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const Span& span = rows[y];
        for (std::size_t k = 0; k < span.weights.size(); ++k) {
            const float* in =
                horizontal.data() + rowLength * static_cast<std::size_t>(span.first + k);
            const float weight = span.weights[k];
            for (std::size_t i = 0; i < rowLength; ++i)
                sum[i] += in[i] * weight;
        }
        std::uint8_t* out = result.row(y);
        for (int x = 0; x < width; ++x) {
            const float* s = sum.data() + static_cast<std::size_t>(x) * 4;
            std::uint8_t* p = out + static_cast<std::size_t>(x) * 4;
            const float alpha = s[3];
            if (alpha <= 0.0f) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            auto channel = [](float v) {
                return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
            };
            p[0] = channel(s[0] / alpha);
            p[1] = channel(s[1] / alpha);
            p[2] = channel(s[2] / alpha);
            p[3] = channel(alpha);
        }
    }
    return result;
}

RgbaImage flattenedOnto(const RgbaImage& picture, Rgba background) {
    RgbaImage out = picture;
    std::uint8_t* p = out.data();
    for (std::size_t i = 0; i < out.byteCount(); i += 4) {
        const unsigned a = p[i + 3];
        if (a != 255) {
            p[i] = static_cast<std::uint8_t>((p[i] * a + background.r * (255 - a) + 127) / 255);
            p[i + 1] =
                static_cast<std::uint8_t>((p[i + 1] * a + background.g * (255 - a) + 127) / 255);
            p[i + 2] =
                static_cast<std::uint8_t>((p[i + 2] * a + background.b * (255 - a) + 127) / 255);
            p[i + 3] = 255;
        }
    }
    return out;
}

} // namespace platform
