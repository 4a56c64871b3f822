/*
 * Writes the responsive web show. The style sheet and the script are written first, each as a file
 * of its own. Then each image is decoded once and written as a ladder of sizes and a thumbnail
 * below the image folder, collected into a ModernPicture. Only then are the picture pages written,
 * because each page names its own sizes and those of the next picture. Last comes the index page
 * with a grid of thumbnails, and indexPage is set only when that page is on disk. Pages link each
 * other through relative links and body data attributes that the script reads for keys and swipes.
 */
#include "editor/publish/ModernWebShow.h"

#include "editor/publish/CWebShowGenerator.h"
#include "editor/publish/PublishFiles.h"
#include "editor/publish/WebShowSettings.h"
#include "editor/publish/WebText.h"
#include "editor/res/Strings.h"
#include "platform/file/AtomicFile.h"
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/ImageTransforms.h"
#include "platform/imaging/JpegWriter.h"
#include "platform/imaging/PngWriter.h"
#include "platform/text/Paths.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace quillet {
namespace {

namespace fs = std::filesystem;

// The JPEG quality of every picture size and thumbnail written here.
constexpr int kJpegQuality = 85;

// The width of a cell of the index page's grid, as the style sheet sets it (--cell).
constexpr std::string_view kThumbnailSlot =
    "(max-width: 640px) 50vw, (max-width: 1200px) 144px, (max-width: 3733px) 12vw, 448px";

// The style sheet of every page. The page's own colours come in as custom properties.
constexpr std::string_view kStyleSheetText =
    R"css(/* The responsive web show: one style for the index and the picture pages. */
*, *::before, *::after { box-sizing: border-box; }
html {
  -webkit-text-size-adjust: 100%; text-size-adjust: 100%;
  font-size: clamp(100%, .4rem + .5vw, 150%); /* larger on very wide screens */
}
body {
  margin: 0; min-height: 100vh; background-color: var(--bg); color: var(--fg);
  font: 1rem/1.5 system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "DejaVu Sans", sans-serif;
  overflow-wrap: anywhere;
}
a { color: inherit; }
a:focus-visible, .button:focus-visible {
  outline: 3px solid var(--fg); outline-offset: 3px; box-shadow: 0 0 0 3px var(--bg);
}
.panel {
  background: var(--panel); border-radius: .75rem; padding: .75rem 1rem;
  max-width: 60rem; margin: .75rem auto;
}
header.panel, footer.panel { text-align: center; }
h1 { font-size: clamp(1.4rem, 1rem + 2vw, 2.6rem); line-height: 1.2; margin: .25rem 0; }
.title-image { display: block; max-width: 100%; height: auto; margin: 0 auto .5rem; }
.description, .copyright { margin: .25rem 0; }
main { padding: 0 .75rem; }
.grid {
  --cell: clamp(144px, 12vw, 448px);
  list-style: none; margin: 0 auto; padding: 0; display: grid; gap: .75rem;
  justify-content: center; grid-template-columns: repeat(auto-fit, var(--cell));
}
@media (max-width: 40em) { .grid { grid-template-columns: repeat(2, minmax(0, 1fr)); } }
.grid a { display: block; border-radius: .5rem; }
.grid img {
  display: block; width: 100%; height: auto; aspect-ratio: 1; object-fit: cover;
  border: var(--frame-width) solid var(--frame); background: var(--frame);
}
.picture-page main {
  display: flex; flex-direction: column; align-items: center; padding: .5rem; gap: .5rem;
}
figure { margin: 0; max-width: 100%; display: flex; flex-direction: column; align-items: center; }
.picture {
  display: block; height: auto; max-width: 100%;
  width: min(100%, calc(var(--w) * 1px), calc((100vh - 9rem) * var(--w) / var(--h)));
  border: var(--frame-width) solid var(--frame); background: var(--frame);
}
figcaption { text-align: center; }
figcaption:empty { display: none; }
.controls {
  display: flex; flex-wrap: wrap; justify-content: center; align-items: center; gap: .5rem;
}
.button {
  display: inline-flex; align-items: center; justify-content: center; min-width: 2.75rem;
  min-height: 2.75rem; padding: 0 .75rem; border: 2px solid currentColor; border-radius: .5rem;
  background: var(--panel); text-decoration: none; font-size: 1.25rem; line-height: 1;
}
.button:hover { background: var(--fg); color: var(--bg); }
.count { min-width: 4.5rem; text-align: center; font-variant-numeric: tabular-nums; }
@media (prefers-reduced-motion: no-preference) { .button { transition: background .15s; } }
)css";

// The script: keys, swiping and preloading. Without it the links do the same.
constexpr std::string_view kScriptText =
    R"js(// The responsive web show: arrow keys, Home and End, swiping, and the next picture preloaded.
(function () {
  "use strict";
  var data = document.body.dataset;
  function go(target) {
    if (target && target !== data.self) location.href = target;
  }
  document.addEventListener("keydown", function (event) {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    var field = event.target;
    if (field && (field.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(field.tagName))) return;
    var target = { ArrowLeft: data.prev, ArrowRight: data.next, Home: data.first, End: data.last,
                   Escape: data.index }[event.key];
    if (target) {
      event.preventDefault();
      go(target);
    }
  });
  var startX = null, startY = 0;
  document.addEventListener("touchstart", function (event) {
    if (event.touches.length !== 1) { startX = null; return; }
    startX = event.touches[0].clientX;
    startY = event.touches[0].clientY;
  }, { passive: true });
  document.addEventListener("touchend", function (event) {
    if (startX === null) return;
    var touch = event.changedTouches[0], dx = touch.clientX - startX, dy = touch.clientY - startY;
    startX = null;
    if (Math.abs(dx) > 50 && Math.abs(dx) > 2 * Math.abs(dy)) go(dx < 0 ? data.next : data.prev);
  }, { passive: true });
  if (data.preloadSrcset) {
    window.addEventListener("load", function () {
      var next = new Image();
      next.sizes = data.preloadSizes || "100vw";
      next.srcset = data.preloadSrcset;
    });
  }
})();
)js";

// A user's text as page text that cannot become markup: file names and info texts, escaped as
// the generator escapes file names. The one character that the page encoding keeps as a byte of
// its own (U+0080) is written as a reference too, since these pages are UTF-8.
std::string pageText(std::string_view text) {
    // The file name or info text has its markup escaped before encoding, so a "<" or a quote stays
    // text.
    return replaceAll(encodeForPage(escapeMarkup(text)), "\x80", "&#128;");
}

// Texts of the show's settings that may carry markup, as on the other template's pages.
std::string settingsText(std::string_view text) {
    return replaceAll(encodeForPage(text), "\x80", "&#128;");
}

std::string imageLink(std::string_view fileName) {
    return std::string(kWebImageFolder) + "/" + linkForFileName(fileName);
}

// The test ignores case: "PHOTO.JPE" counts as a JPEG.
bool isJpegName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.ends_with(".jpg") || lower.ends_with(".jpeg") || lower.ends_with(".jpe");
}

// A picture size in a folder of its own below the image folder, so that it can never take the
// place of a web copy: "640/beach.jpg".
std::string sizedName(std::string_view copyName, std::string_view folder) {
    const std::string name(copyName);
    // A JPEG keeps its name and every other type becomes PNG: "beach.jpg" in folder "640" gives
    // "640/beach.jpg", "scan.tiff" gives "640/scan.png", and "a.b.gif" gives "640/a.b.png"; a name
    // that starts with its only dot keeps it whole, so ".x" gives "640/.x.png".
    if (isJpegName(name)) return std::string(folder) + "/" + name;
    const auto dot = name.rfind('.');
    const std::string base = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    return std::string(folder) + "/" + base + ".png";
}

// A colour of the settings for the style sheet: "#RRGGBB" as it is, anything else the fallback
// (the value lands in a style element and must not carry anything but a colour).
std::string cssColour(const std::string& colour, std::string_view fallback) {
    std::uint32_t parsed = 0;
    return parseColourText(colour, parsed) ? colourText(parsed) : std::string(fallback);
}

int frameWidthPixels(std::string_view text) {
    // No sign is read, so "-5" gives 0; a value over kMaxFrameWidth is capped at kMaxFrameWidth.
    std::size_t pos = 0;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    int value = 0;
    for (; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos) {
        value = value * 10 + (text[pos] - '0');
        if (value > kMaxFrameWidth) return kMaxFrameWidth;
    }
    return value;
}

struct PictureSize {
    std::string link; // below the project folder, for src and srcset
    WebImageSize size;
};

// One picture of the show and what was made of it.
struct ModernPicture {
    std::string page;               // the page's link
    std::string pagePath;           // where the page goes
    std::string alt;                // the info text (or the file name), as page text
    std::string caption;            // the info text as page text
    std::vector<PictureSize> sizes; // ascending; empty when the copy could not be read
    PictureSize thumbnail;
    std::string fallback; // the web copy itself, when nothing could be made
    // The decoded picture's size; left at its default when the copy could not be decoded.
    WebImageSize upright;
};

bool writePicture(const platform::RgbaImage& image, const std::string& path, bool jpeg) {
    std::string error;
    std::error_code ec;
    // Sizes go into subfolders such as the width's own folder or "thumb", so the parent folder is
    // made first; an error there shows up as a failed write.
    fs::create_directories(platform::toFsPath(path).parent_path(), ec);
    return jpeg ? platform::writeJpeg(image, platform::toFsPath(path), kJpegQuality, &error)
                : platform::writePng(image, platform::toFsPath(path), &error);
}

// The picture sizes and the thumbnail of one web copy, made from the largest down.
platform::Result makePictureSizes(const std::string& copyPath, const std::string& imageFolder,
                                  ModernPicture& picture) {
    // A large JPEG is decoded at the smallest scale that still covers the largest size.
    platform::DecodeOptions options;
    // The decoder is given the size of the largest ladder rung for the decoded size, so it can
    // decode at a smaller scale as long as that rung is still covered.
    options.atLeast = [](platform::PixelSize upright) {
        const WebImageSize largest =
            scaledToLongSide({upright.width, upright.height},
                             kModernPictureSides[std::size(kModernPictureSides) - 1]);
        return platform::PixelSize{largest.width, largest.height};
    };
    auto decoded = platform::decodeImageFile(platform::toFsPath(copyPath), options);
    // An unreadable copy is no failure: sizes stays empty and the pages use the fallback link.
    if (!decoded) return platform::Result::success(); // the copy itself stands in
    const platform::RgbaImage& full = decoded.decoded->image;
    picture.upright = {full.width(), full.height()};
    const std::string copyName = platform::fileNamePart(copyPath);
    // Whether the copy is a JPEG picks both the encoder and the name that sizedName gives.
    const bool jpeg = isJpegName(copyName);

    // Each size from the next larger one: the averaging resampler then reads fewer pixels.
    const std::vector<WebImageSize> ladder = modernSizeLadder(picture.upright);
    const platform::RgbaImage* source = &full;
    platform::RgbaImage made;
    for (auto size = ladder.rbegin(); size != ladder.rend(); ++size) {
        // The largest rung can equal the decoded size, e.g. when the image is smaller than the
        // largest side, and is then written without resampling.
        if (size->width != source->width() || size->height != source->height()) {
            made = platform::resampled(*source, size->width, size->height);
            source = &made;
        }
        const std::string name = modernPictureName(copyName, size->width);
        const std::string path = platform::joinPath(imageFolder, name);
        if (!writePicture(*source, path, jpeg))
            return platform::Result::failure(textWith(kCliCannotWrite, path));
        // Each rung goes to the front, so sizes ends up in the ladder's order with the largest
        // last.
        picture.sizes.insert(picture.sizes.begin(), {imageLink(name), *size});
    }
    // The thumbnail is made from the last rung written, the smallest one, and is only resampled
    // when its size differs from it.
    const WebImageSize thumbnail = scaledToLongSide(picture.upright, kModernThumbnailSide);
    const std::string name = modernThumbnailName(copyName);
    const bool sameSize =
        thumbnail.width == source->width() && thumbnail.height == source->height();
    const std::string path = platform::joinPath(imageFolder, name);
    if (!writePicture(sameSize ? *source
                               : platform::resampled(*source, thumbnail.width, thumbnail.height),
                      path, jpeg))
        return platform::Result::failure(textWith(kCliCannotWrite, path));
    picture.thumbnail = {imageLink(name), thumbnail};
    return platform::Result::success();
}

std::string srcsetOf(const ModernPicture& picture) {
    std::string out;
    for (const PictureSize& size : picture.sizes) {
        if (!out.empty()) out += ", ";
        // Two sizes 640 and 1280 wide give "<link> 640w, <link> 1280w", in the order of sizes.
        out += size.link + " " + std::to_string(size.size.width) + "w";
    }
    return out;
}

// The picture page's sizes: the whole width of the window up to the picture's own width.
std::string sizesOf(const ModernPicture& picture) {
    // A largest size 1600 wide gives "(max-width: 1600px) 100vw, 1600px"; with no sizes the width
    // is 0.
    const int width = picture.sizes.empty() ? 0 : picture.sizes.back().size.width;
    return "(max-width: " + std::to_string(width) + "px) 100vw, " + std::to_string(width) + "px";
}

struct PageFrame {
    std::string lang;
    std::string styleBlock;
    std::string scriptTag;
};

std::string pageHead(const PageFrame& frame, const std::string& title, const std::string& links) {
    return "<!DOCTYPE html>\n<html lang=\"" + frame.lang +
           "\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>" +
           title + "</title>\n<link rel=\"stylesheet\" href=\"" + std::string(kModernStyleSheet) +
           "\">\n" + links + frame.styleBlock + "</head>\n";
}

std::string button(const std::string& href, const std::string& name, std::string_view symbol,
                   std::string_view extra = {}) {
    // The name is both the label for assistive tools and the hover text, while the symbol is
    // hidden from assistive tools.
    return "<a class=\"button\" href=\"" + href + "\"" + std::string(extra) + " aria-label=\"" +
           name + "\" title=\"" + name + "\"><span aria-hidden=\"true\">" + std::string(symbol) +
           "</span></a>\n";
}

platform::Result writePage(const std::string& path, const std::string& text) {
    std::string error;
    if (!platform::writeFileAtomically(platform::toFsPath(path), text, &error))
        return platform::Result::failure("The page " + path + " cannot be written: " + error);
    return platform::Result::success();
}

} // namespace

WebImageSize scaledToLongSide(WebImageSize upright, int longSide) {
    const int longest = std::max(upright.width, upright.height);
    // Pictures whose longest side is already no longer than longSide, or that have no size, come
    // back unchanged.
    if (longest <= longSide || longest <= 0) return upright;
    // The short side is scaled with rounding and never below 1: 4000 x 3000 to 1600 gives 1600 x
    // 1200, and 5000 x 2 to 100 gives 100 x 1; the product is taken in long long so that it cannot
    // overflow.
    const auto scale = [&](int side) {
        return std::max(
            1, static_cast<int>((static_cast<long long>(side) * longSide + longest / 2) / longest));
    };
    return upright.width >= upright.height ? WebImageSize{longSide, scale(upright.height)}
                                           : WebImageSize{scale(upright.width), longSide};
}

std::vector<WebImageSize> modernSizeLadder(WebImageSize upright) {
    std::vector<WebImageSize> ladder;
    if (upright.width <= 0 || upright.height <= 0) return ladder;
    const int longest = std::max(upright.width, upright.height);
    // Every side shorter than the picture's longest side gives a rung, in the order of
    // kModernPictureSides.
    for (const int side : kModernPictureSides)
        if (side < longest) ladder.push_back(scaledToLongSide(upright, side));
    const WebImageSize top =
        scaledToLongSide(upright, kModernPictureSides[std::size(kModernPictureSides) - 1]);
    // The last rung is the picture scaled to the last side, which is the picture itself when it is
    // smaller; it is added only when it is not already the last rung.
    if (ladder.empty() || !(ladder.back() == top)) ladder.push_back(top);
    return ladder;
}

std::string modernPictureName(std::string_view copyName, int width) {
    return sizedName(copyName, std::to_string(width));
}

std::string modernThumbnailName(std::string_view copyName) {
    return sizedName(copyName, "thumb");
}

platform::Result writeModernWebShow(const std::vector<WebImageEntry>& webImageList,
                                    const WebShowInputs& inputs, const platform::WorkControl& work,
                                    std::string& indexPage) {
    // The list must not be empty, since last below is size - 1; generate passes at least three
    // images.
    const std::string& folder = inputs.projectFolder;
    const std::string imageFolder = platform::joinPath(folder, kWebImageFolder);
    std::error_code ec;
    // The error is ignored; a folder that cannot be made shows up when the first picture is
    // written.
    fs::create_directory(platform::toFsPath(imageFolder), ec);

    // Colours that do not parse fall back: the background to white, the frame to the text colour.
    const std::string background = cssColour(inputs.backgroundColour, "#FFFFFF");
    const std::string foreground = textColourFor(background);
    PageFrame frame;
    frame.lang = buildLanguage() == 'G' ? "de" : "en";
    // The panel colour is the background with the two hex digits D9 appended, which CSS reads as
    // an alpha value.
    frame.styleBlock =
        "<style>:root{--bg:" + background + ";--fg:" + foreground + ";--panel:" + background +
        "D9;--frame:" + cssColour(inputs.frameColour, foreground) +
        ";--frame-width:" + std::to_string(frameWidthPixels(inputs.frameWidth)) + "px}";
    if (!inputs.backgroundImage.empty()) {
        const std::string name = platform::fileNamePart(inputs.backgroundImage);
        copyReplacing(inputs.backgroundImage, platform::joinPath(imageFolder, name));
        frame.styleBlock += "body{background-image:url(\"" + imageLink(name) + "\")}";
    }
    frame.styleBlock += "</style>\n";
    frame.scriptTag = "<script src=\"" + std::string(kModernScript) + "\"></script>\n";

    if (platform::Result written =
            writePage(platform::joinPath(folder, kModernStyleSheet), std::string(kStyleSheetText));
        !written)
        return written;
    if (platform::Result written =
            writePage(platform::joinPath(folder, kModernScript), std::string(kScriptText));
        !written)
        return written;

    // The pictures first: the pages name their sizes.
    std::vector<ModernPicture> pictures(webImageList.size());
    // Progress counts the pictures made here; a stop ends the run before any page is written.
    for (std::size_t i = 0; i < webImageList.size(); ++i) {
        if (!work.next(i, webImageList.size(), webImageList[i].path))
            return platform::Result::cancelled();
        const WebImageEntry& entry = webImageList[i];
        ModernPicture& picture = pictures[i];
        const std::string baseName = pageBaseName(entry.path);
        picture.page = linkForFileName(pageFileName(entry.path));
        picture.pagePath = platform::joinPath(folder, baseName + ".htm");
        picture.caption = lineBreaksAsBr(pageText(entry.info));
        // The alt text is the info text on one line, with CR LF and LF turned into spaces, and the
        // file's base name when there is no info text.
        picture.alt = pageText(replaceAll(replaceAll(entry.info, "\r\n", " "), "\n", " "));
        if (picture.alt.empty()) picture.alt = pageText(baseName);
        // The link to the web copy under its own name, used when no sizes could be made.
        picture.fallback = imageLink(platform::fileNamePart(entry.path));
        if (platform::Result made = makePictureSizes(entry.path, imageFolder, picture); !made)
            return made;
    }

    // Without a show title the overview text stands in for the page titles; the index's heading is
    // left out below.
    const std::string showTitle =
        inputs.showTitle.empty() ? pageText(text(kWebButtonOverview)) : pageText(inputs.showTitle);
    const WebButtonTexts& names = inputs.buttons;
    const std::string overviewName = pageText(text(kWebButtonOverview));
    const std::string indexLink = linkForFileName(kIndexPageName);
    const std::size_t last = pictures.size() - 1;
    const std::string total = std::to_string(pictures.size());

    for (std::size_t i = 0; i <= last; ++i) {
        const ModernPicture& picture = pictures[i];
        const ModernPicture& previous = pictures[i == 0 ? 0 : i - 1];
        const ModernPicture& next = pictures[i == last ? last : i + 1];
        std::string links;
        if (i > 0) links += "<link rel=\"prev\" href=\"" + previous.page + "\">\n";
        if (i < last) links += "<link rel=\"next\" href=\"" + next.page + "\">\n";
        // A page title such as "<title> &#8211; 3 / 12".
        std::string page =
            pageHead(frame, showTitle + " &#8211; " + std::to_string(i + 1) + " / " + total, links);
        // The body's data attributes are what the script follows for keys and swipes; at the ends,
        // previous or next is the page itself, which the script ignores.
        page += "<body class=\"picture-page\" data-self=\"" + picture.page + "\" data-first=\"" +
                pictures.front().page + "\" data-prev=\"" + previous.page + "\" data-next=\"" +
                next.page + "\" data-last=\"" + pictures.back().page + "\" data-index=\"" +
                indexLink + "\"";
        // The next picture's sizes are preloaded only when there is a next picture and it has
        // sizes.
        if (i < last && !next.sizes.empty())
            page += " data-preload-srcset=\"" + srcsetOf(next) + "\" data-preload-sizes=\"" +
                    sizesOf(next) + "\"";
        page += ">\n<main>\n<figure>\n";
        if (picture.sizes.empty()) {
            // Without sizes the picture is shown with an assumed 640 x 480 for the style sheet's
            // width formula.
            page += "<img class=\"picture\" src=\"" + picture.fallback + "\" alt=\"" + picture.alt +
                    "\" style=\"--w:640;--h:480\">\n";
        } else {
            const WebImageSize top = picture.sizes.back().size;
            // src is the smallest size, while width, height and the style values come from the
            // largest, so the style sheet keeps its aspect ratio.
            page += "<img class=\"picture\" src=\"" + picture.sizes.front().link + "\" srcset=\"" +
                    srcsetOf(picture) + "\" sizes=\"" + sizesOf(picture) + "\" width=\"" +
                    std::to_string(top.width) + "\" height=\"" + std::to_string(top.height) +
                    "\" alt=\"" + picture.alt + "\" style=\"--w:" + std::to_string(top.width) +
                    ";--h:" + std::to_string(top.height) + "\">\n";
        }
        page += "<figcaption class=\"panel\">" + picture.caption + "</figcaption>\n</figure>\n";
        page += "<nav class=\"controls\">\n";
        page += button(pictures.front().page, pageText(names.first), "&#8676;");
        // rel="prev" and rel="next" are added only where a real neighbour exists.
        page += button(previous.page, pageText(names.previous), "&#8592;",
                       i > 0 ? " rel=\"prev\"" : "");
        page += button(indexLink, overviewName, "&#9638;");
        page += "<span class=\"count\">" + std::to_string(i + 1) + " / " + total + "</span>\n";
        page += button(next.page, pageText(names.next), "&#8594;", i < last ? " rel=\"next\"" : "");
        page += button(pictures.back().page, pageText(names.last), "&#8677;");
        page += "</nav>\n</main>\n" + frame.scriptTag + "</body>\n</html>\n";
        if (platform::Result written = writePage(picture.pagePath, page); !written) return written;
    }

    std::string index = pageHead(frame, showTitle, {});
    // On the index page data-next is the first picture, so the right arrow starts the show; there
    // is no data-prev or data-index, so the left arrow and Escape do nothing.
    index += "<body class=\"index-page\" data-self=\"" + indexLink + "\" data-first=\"" +
             pictures.front().page + "\" data-next=\"" + pictures.front().page + "\" data-last=\"" +
             pictures.back().page + "\">\n<header class=\"panel\">\n";
    if (!inputs.titleImage.empty()) {
        const std::string name = platform::fileNamePart(inputs.titleImage);
        copyReplacing(inputs.titleImage, platform::joinPath(imageFolder, name));
        index += "<img class=\"title-image\" src=\"" + imageLink(name) + "\" alt=\"" +
                 (inputs.showTitle.empty() ? std::string() : showTitle) + "\">\n";
    }
    if (!inputs.showTitle.empty()) index += "<h1>" + showTitle + "</h1>\n";
    if (!inputs.description.empty())
        index += "<p class=\"description\">" + lineBreaksAsBr(settingsText(inputs.description)) +
                 "</p>\n";
    index += "</header>\n<main>\n<ul class=\"grid\">\n";
    for (const ModernPicture& picture : pictures) {
        index += "<li><a href=\"" + picture.page + "\">";
        if (picture.sizes.empty()) {
            index += "<img src=\"" + picture.fallback + "\" alt=\"" + picture.alt + "\">";
        } else {
            std::string srcset =
                picture.thumbnail.link + " " + std::to_string(picture.thumbnail.size.width) + "w";
            // The grid offers the thumbnail plus every size wider than it up to 1280 pixels.
            for (const PictureSize& size : picture.sizes)
                if (size.size.width > picture.thumbnail.size.width && size.size.width <= 1280)
                    srcset += ", " + size.link + " " + std::to_string(size.size.width) + "w";
            index += "<img src=\"" + picture.thumbnail.link + "\" srcset=\"" + srcset +
                     "\" sizes=\"" + std::string(kThumbnailSlot) + "\" width=\"" +
                     std::to_string(picture.thumbnail.size.width) + "\" height=\"" +
                     std::to_string(picture.thumbnail.size.height) + "\" alt=\"" + picture.alt +
                     "\" loading=\"lazy\">";
        }
        index += "</a></li>\n";
    }
    index += "</ul>\n</main>\n<footer class=\"panel\">\n";
    if (!inputs.copyright.empty())
        index +=
            "<p class=\"copyright\">" +
            replaceAll(replaceAll(" " + settingsText(inputs.copyright) + " ", " (c) ", " &copy; "),
                       " (C) ", " &copy; ") +
            "</p>\n";
    index += "<nav class=\"controls\">\n" +
             button(pictures.front().page, pageText(names.first), "&#8676;") +
             button(pictures.back().page, pageText(names.last), "&#8677;");
    if (!inputs.backLink.empty())
        index += button(escapeMarkup(inputs.backLink), pageText(names.home), "&#8962;");
    index += "</nav>\n</footer>\n" + frame.scriptTag + "</body>\n</html>\n";
    const std::string path = platform::joinPath(folder, kIndexPageName);
    if (platform::Result written = writePage(path, index); !written) return written;
    // Set only after the index page is written, so the caller gets no path from a run that failed.
    indexPage = path;
    work.report(pictures.size(), pictures.size());
    return platform::Result::success();
}

} // namespace quillet
