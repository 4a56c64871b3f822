// The responsive web show: an HTML5 index page with a grid of thumbnails and one HTML5 page
// per picture, each with plain first / previous / all pictures / next / last links (so it works
// without JavaScript); a small script adds the arrow keys, Home and End, swiping and the
// preloading of the next picture. The pictures are offered in up to three sizes through
// srcset, made upright from the web copies. Everything the pages use lives in the web project
// folder, so the show works offline from the disk.
#pragma once

#include "editor/publish/WebImageList.h"
#include "editor/publish/WebImageMeasure.h"
#include "platform/ui/Progress.h"
#include "platform/ui/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct WebShowInputs;

// The long sides of the picture sizes, and of the thumbnails of the index page.
inline constexpr int kModernPictureSides[] = {640, 1280, 2560};
inline constexpr int kModernThumbnailSide = 400;

inline constexpr std::string_view kModernStyleSheet = "modern.css";
inline constexpr std::string_view kModernScript = "modern.js";

// The size with its long side cut to longSide, keeping the proportions (each side at least 1);
// a picture whose long side is not above longSide keeps its size.
WebImageSize scaledToLongSide(WebImageSize upright, int longSide);

// The sizes a picture of the upright size is offered in: every size of kModernPictureSides
// below its long side, then the picture at its own size or the largest of them. Never larger
// than the picture; one size at least (for a picture of at least one pixel).
std::vector<WebImageSize> modernSizeLadder(WebImageSize upright);

// Where the picture sizes and the thumbnail go below the image folder, from the web copy's file
// name (which the copy run has already corrected): "beach.jpg" at 1280 pixels wide gives
// "1280/beach.jpg", its thumbnail "thumb/beach.jpg". JPEG pictures stay JPEG under their own
// name; every other picture becomes PNG ("anim.gif" gives "640/anim.png").
std::string modernPictureName(std::string_view copyName, int width);
std::string modernThumbnailName(std::string_view copyName);

// Writes the responsive show for the web image list into inputs.projectFolder: the picture
// sizes and thumbnails below "image", modern.css and modern.js, a page per picture and the
// index page. Progress counts the pictures; a stop ends the run before the next picture.
// indexPage is set once the index page is written.
platform::Result writeModernWebShow(const std::vector<WebImageEntry>& webImageList,
                                    const WebShowInputs& inputs, const platform::WorkControl& work,
                                    std::string& indexPage);

} // namespace quillet
