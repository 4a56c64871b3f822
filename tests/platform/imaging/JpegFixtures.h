// JPEG files made in the tests with libjpeg: sequential or progressive, any sampling, grey,
// restart intervals and an EXIF orientation, of a picture whose quarters show where it was
// turned.
#pragma once

#include "platform/imaging/RgbaImage.h"
#include "tests/platform/imaging/ImagingFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <string>
#include <vector>

namespace imaging_test {

struct Recipe {
    int width = 0;
    int height = 0;
    bool progressive = false;
    int lumaH = 2; // luminance sampling factors; the colour components have 1 x 1
    int lumaV = 2;
    bool grey = false;
    int restartMcus = 0;
    int orientation = 0;    // 0: no EXIF block
    bool optimized = false; // Huffman tables made for the picture (optimize_coding)
};

// Four quarters (red, lime, blue, yellow from top left) with a ripple over them, so that the
// blocks have AC coefficients and the colours change inside blocks of colour.
inline platform::RgbaImage testPicture(int width, int height) {
    platform::RgbaImage picture(width, height);
    const platform::Rgba quarters[] = {kRed, kLime, kBlue, kYellow};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const platform::Rgba base =
                quarters[(y * 2 >= height ? 2 : 0) + (x * 2 >= width ? 1 : 0)];
            const int ripple = static_cast<int>(24 * std::sin(x / 5.0) * std::cos(y / 7.0));
            auto channel = [&](int v) {
                return static_cast<std::uint8_t>(std::clamp(v + ripple, 0, 255));
            };
            picture.setPixel(x, y, {channel(base.r), channel(base.g), channel(base.b), 255});
        }
    return picture;
}

// The EXIF block of a camera turned as `orientation` says: a big-endian TIFF header and one
// entry, the orientation tag.
inline std::string exifBlock(int orientation) {
    std::string exif("Exif\0\0MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 25);
    exif += static_cast<char>(orientation);
    exif += std::string(6, '\0'); // the value's padding, then no further directory
    return exif;
}

inline std::string encode(const platform::RgbaImage& picture, const Recipe& recipe) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(picture.width());
    info.image_height = static_cast<JDIMENSION>(picture.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (recipe.grey) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    info.comp_info[0].h_samp_factor = recipe.grey ? 1 : recipe.lumaH;
    info.comp_info[0].v_samp_factor = recipe.grey ? 1 : recipe.lumaV;
    if (recipe.progressive) jpeg_simple_progression(&info);
    info.restart_interval = static_cast<unsigned int>(recipe.restartMcus);
    info.optimize_coding = recipe.optimized ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    if (recipe.orientation) {
        const std::string exif = exifBlock(recipe.orientation);
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.data()),
                          static_cast<unsigned int>(exif.size()));
    }
    std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.width()) * 3);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const platform::Rgba p = picture.pixel(x, y);
            row[static_cast<std::size_t>(x) * 3] = p.r;
            row[static_cast<std::size_t>(x) * 3 + 1] = p.g;
            row[static_cast<std::size_t>(x) * 3 + 2] = p.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

// Upright quarters of the test picture for each orientation, as the EXIF test has them.
inline Quarters uprightQuarters(int orientation) {
    switch (orientation) {
    case 2:
        return {kLime, kRed, kYellow, kBlue};
    case 3:
        return {kYellow, kBlue, kLime, kRed};
    case 4:
        return {kBlue, kYellow, kRed, kLime};
    case 5:
        return {kRed, kBlue, kLime, kYellow};
    case 6:
        return {kBlue, kRed, kYellow, kLime};
    case 7:
        return {kYellow, kLime, kBlue, kRed};
    case 8:
        return {kLime, kYellow, kRed, kBlue};
    default:
        return {kRed, kLime, kBlue, kYellow};
    }
}

} // namespace imaging_test
