// The picture size page of the web show assistant: an image's size and the size that fits the
// pages (at most 640 pixels wide and 390 high), keeping its proportions.
#pragma once

#include <optional>
#include <string>

namespace quillet {

struct WebImageSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const WebImageSize&, const WebImageSize&) = default;
};

inline constexpr int kWebOptimalWidth = 640;
inline constexpr int kWebOptimalHeight = 390;

// The size scaled down by the larger of width/640 and height/390 when that is above 1, each
// side cut to a whole number; an image that fits keeps its size.
WebImageSize optimalWebSize(WebImageSize current);

struct WebImageMeasure {
    WebImageSize current;
    WebImageSize optimal;
};

// Reads the image's size (only the size: JPEG files are decoded at their smallest scale);
// nullopt when the file cannot be read as a picture.
std::optional<WebImageMeasure> measureWebImage(const std::string& path);

// The list text of a copied image on the size page: its path below the web project folder
// ("image/beach.jpg").
std::string webImageListText(const std::string& destination, const std::string& projectFolder);

} // namespace quillet
