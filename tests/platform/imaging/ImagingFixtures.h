// Shared helpers of the imaging tests: fixture paths and colour comparison.
#pragma once

#include "platform/imaging/RgbaImage.h"
#include "tests/TestPaths.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace imaging_test {

inline std::string fixture(const std::string& name) {
    return std::string(QUILLET_TEST_DATA_DIR) + "/imaging/" + name;
}

inline constexpr platform::Rgba kRed{255, 0, 0, 255};
inline constexpr platform::Rgba kLime{0, 255, 0, 255};
inline constexpr platform::Rgba kBlue{0, 0, 255, 255};
inline constexpr platform::Rgba kYellow{255, 255, 0, 255};

inline ::testing::AssertionResult near(platform::Rgba actual, platform::Rgba expected,
                                       int tolerance) {
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
           << int(actual.a) << "), expected (" << int(expected.r) << "," << int(expected.g) << ","
           << int(expected.b) << "," << int(expected.a) << ")";
}

// The colours at the centres of the four quarters: top left, top right, bottom left, bottom right.
struct Quarters {
    platform::Rgba topLeft, topRight, bottomLeft, bottomRight;
};

inline Quarters quartersOf(const platform::RgbaImage& image) {
    const int w = image.width(), h = image.height();
    return {image.pixel(w / 4, h / 4), image.pixel(3 * w / 4, h / 4), image.pixel(w / 4, 3 * h / 4),
            image.pixel(3 * w / 4, 3 * h / 4)};
}

// How far two pictures are apart, over every byte: the mean and the largest difference (255 for
// pictures of different sizes).
struct Difference {
    double mean = 0;
    int largest = 0;
};

inline Difference differenceOf(const platform::RgbaImage& a, const platform::RgbaImage& b) {
    Difference d;
    if (a.size() != b.size()) return {255, 255};
    long long sum = 0;
    for (std::size_t i = 0; i < a.byteCount(); ++i) {
        const int delta = std::abs(int(a.data()[i]) - int(b.data()[i]));
        sum += delta;
        d.largest = std::max(d.largest, delta);
    }
    d.mean = static_cast<double>(sum) / static_cast<double>(a.byteCount());
    return d;
}

} // namespace imaging_test
