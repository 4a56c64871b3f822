/*
 * Computes the viewer's and compare window's geometry, captions, option parsing, grid stepping and
 * menus from plain numbers and strings. Screens pass through measured first, so an unmeasured one
 * becomes 640 x 480 before any room is taken from it. kMenuRows gives both the menu's order and
 * texts and each item's command id, so viewerMenu and viewerMenuCommand agree. ViewerResult keys
 * each change by the path a file has now while keeping the grid's path, so chained renames and
 * removals fold into one entry.
 */
#include "editor/browser/ViewerRules.h"

#include "editor/res/Strings.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quillet {
namespace {

ViewerScreen measured(ViewerScreen screen) {
    if (screen.width <= 0 || screen.height <= 0) {
        screen.width = 640;
        screen.height = 480;
    }
    return screen;
}

// The text after `marker` up to the next double quote; empty without the marker.
std::string quotedAfter(std::string_view text, std::string_view marker) {
    const std::size_t start = text.find(marker);
    if (start == std::string_view::npos) return {};
    const std::string_view rest = text.substr(start + marker.size());
    return std::string(rest.substr(0, rest.find('"')));
}

// The factor that brings `length` into `room`; 1 when it fits already (never enlarged).
double fitFactor(std::int64_t length, std::int64_t room) {
    // Room is held at 1 at least so the factor stays above zero: length 2000 into room 800 gives
    // 0.4.
    if (length <= 0 || length <= room) return 1.0;
    return static_cast<double>(std::max<std::int64_t>(room, 1)) / static_cast<double>(length);
}

struct MenuRow {
    ViewerMenuItem item;
    StringId text;
    int command;
};

// Separator rows carry command 0, which is also what viewerMenuCommand returns for them.
constexpr std::array kMenuRows{
    MenuRow{ViewerMenuItem::View, kViewerMenuViewImage, 114},
    MenuRow{ViewerMenuItem::Edit, kViewerMenuEditImage, 126},
    MenuRow{ViewerMenuItem::Rename, kViewerMenuRenameImage, 116},
    MenuRow{ViewerMenuItem::Update, kViewerMenuUpdateImage, 129},
    MenuRow{ViewerMenuItem::Information, kViewerMenuImageInformation, 115},
    MenuRow{ViewerMenuItem::Separator, StringId{}, 0},
    MenuRow{ViewerMenuItem::Copy, kViewerMenuCopyImage, 112},
    MenuRow{ViewerMenuItem::Move, kViewerMenuMoveImage, 113},
    MenuRow{ViewerMenuItem::Delete, kViewerMenuDeleteImage, 131},
    MenuRow{ViewerMenuItem::Separator, StringId{}, 0},
    MenuRow{ViewerMenuItem::Close, kViewerMenuCloseWindow, 2},
};

} // namespace

ViewerPlacement viewerPlacement(int imageWidth, int imageHeight, ViewerScreen screen) {
    screen = measured(screen);
    // Sizes below 1 are taken as 1 so the ratios below never divide by zero; the 64-bit values
    // keep the cross products from overflowing.
    const std::int64_t w = std::max(imageWidth, 1);
    const std::int64_t h = std::max(imageHeight, 1);
    const int roomWidth = std::max(screen.width - screen.frameWidth, 1);
    const int roomHeight = std::max(screen.height - screen.frameHeight, 1);
    ViewerPlacement placement;
    if (w <= roomWidth && h <= roomHeight) {
        placement.clientWidth = std::max(static_cast<int>(w), kViewerMinClientWidth);
        placement.clientHeight = std::max(static_cast<int>(h), kViewerMinClientHeight);
    } else {
        placement.scaledDown = true;
        // The axis on which the picture overflows the client area's room the most decides,
        // so that the window fits the screen both ways.
        if (w * roomHeight > h * roomWidth) {
            placement.clientWidth = roomWidth;
            // Example: a 3000 x 1000 picture in room 1000 x 700 overflows more in width (3000*700
            // > 1000*1000), so width 1000 and height 1000*1000/3000 = 333.
            placement.clientHeight = static_cast<int>(roomWidth * h / w);
        } else {
            placement.clientHeight = roomHeight;
            placement.clientWidth = static_cast<int>(w * roomHeight / h);
        }
        placement.clientWidth = std::max(placement.clientWidth, kViewerMinClientWidth);
        placement.clientHeight = std::max(placement.clientHeight, kViewerMinClientHeight);
    }
    placement.window.width = placement.clientWidth + screen.frameWidth;
    placement.window.height = placement.clientHeight + screen.frameHeight;
    // A scaled-down window keeps x and y at 0, the screen's corner; only a window that fits is
    // centred.
    if (!placement.scaledDown) {
        placement.window.x = (screen.width - placement.window.width) / 2;
        placement.window.y = (screen.height - placement.window.height) / 2;
    }
    return placement;
}

ViewerOptions parseViewerOptions(std::string_view optionText) {
    // The markers are searched independently, so their order in the text does not matter; a
    // missing one gives an empty field.
    return {quotedAfter(optionText, "/I=\""), quotedAfter(optionText, "/T=\"")};
}

std::string viewerOptionText(std::string_view path, std::string_view label) {
    return "/T=\"" + std::string(path) + "\" /I=\"" + std::string(label) + "\"";
}

std::string unquotedPath(std::string_view path) {
    // Only a leading quote triggers the cut, and the last character goes whatever it is; a lone
    // quote gives an empty path.
    if (path.starts_with('"')) {
        path.remove_prefix(1);
        if (!path.empty()) path.remove_suffix(1);
    }
    return std::string(path);
}

std::string viewerCaptionFor(std::string_view caption, std::string_view path) {
    // Only the first " - " counts: "Viewer - a - b" keeps "Viewer" and takes the new path after
    // it.
    const std::size_t dash = caption.find(" - ");
    if (dash == std::string_view::npos) return std::string(caption);
    return std::string(caption.substr(0, dash)) + " - " + std::string(path);
}

std::string captionWithTitle(std::string_view caption, std::string_view title) {
    if (title.empty()) return std::string(caption);
    return std::string(caption) + " - " + std::string(title);
}

ViewerRect fileInfoTipRegion(int clientWidth, int clientHeight) {
    return {20, 5, std::max(clientWidth - 40, 0), std::max(clientHeight - 25, 0)};
}

ViewerRect pictureTipRegion(ViewerRect drawn) {
    // A side of 80 or less keeps its full length, so a small picture's tip region is the picture
    // itself.
    if (drawn.width > 80) {
        drawn.x += 20;
        drawn.width -= 40;
    }
    if (drawn.height > 80) {
        drawn.y += 20;
        drawn.height -= 40;
    }
    return drawn;
}

bool isPortrait(int width, int height) {
    return width < height;
}

CompareLayout compareLayout(int firstWidth, int firstHeight, int secondWidth, int secondHeight,
                            ViewerScreen screen) {
    screen = measured(screen);
    // Negative sizes count as 0 for the arithmetic; the orientation test uses the values as given.
    const std::int64_t w1 = std::max(firstWidth, 0), h1 = std::max(firstHeight, 0);
    const std::int64_t w2 = std::max(secondWidth, 0), h2 = std::max(secondHeight, 0);
    // 3 pixels of the room are kept back for the 1-pixel offsets placed below.
    const std::int64_t roomWidth = screen.width - screen.frameWidth - 3;
    const std::int64_t roomHeight = screen.height - screen.frameHeight - 3;
    const bool firstPortrait = isPortrait(firstWidth, firstHeight);
    const bool secondPortrait = isPortrait(secondWidth, secondHeight);
    CompareLayout result;
    result.layout = !firstPortrait && !secondPortrait ? 0
                    : firstPortrait && secondPortrait ? 1
                    : firstPortrait                   ? 2
                                                      : 3;
    // Side by side the widths add and the taller picture bounds the height; stacked the heights
    // add; the smaller factor wins. Two 800 x 1200 portraits in room 1000 x 700 give
    // min(1000/1600, 700/1200) = 0.583.
    if (result.sideBySide())
        result.scale =
            std::min(fitFactor(w1 + w2, roomWidth), fitFactor(std::max(h1, h2), roomHeight));
    else
        result.scale =
            std::min(fitFactor(std::max(w1, w2), roomWidth), fitFactor(h1 + h2, roomHeight));
    const auto scaled = [&](std::int64_t length) {
        return static_cast<int>(static_cast<double>(length) * result.scale);
    };
    result.first = {1, 1, scaled(w1), scaled(h1)};
    if (result.sideBySide())
        result.second = {result.first.width + 2, 1, scaled(w2), scaled(h2)};
    else
        result.second = {1, result.first.height + 2, scaled(w2), scaled(h2)};
    return result;
}

int compareHit(const CompareLayout& layout, int x, int y) {
    if (layout.first.contains(x, y)) return 1;
    if (layout.second.contains(x, y)) return 2;
    return 0;
}

std::optional<std::size_t> stepTarget(std::size_t count, std::size_t current, int direction,
                                      const std::function<bool(std::size_t)>& isImage) {
    // A direction of 0 or a current index outside the list gives no target.
    if (direction == 0 || current >= count) return std::nullopt;
    std::size_t index = current;
    while (true) {
        if (direction > 0) {
            if (index + 1 >= count) return std::nullopt;
            ++index;
        } else {
            if (index == 0) return std::nullopt;
            --index;
        }
        // Without an isImage callback every item counts; items it rejects are skipped, and
        // reaching an end before an accepted one gives no target.
        if (!isImage || isImage(index)) return index;
    }
}

std::vector<ViewerMenuEntry> viewerMenu(bool compare,
                                        const std::function<bool(ViewerMenuItem)>& offered) {
    std::vector<ViewerMenuEntry> menu;
    for (const MenuRow& row : kMenuRows) {
        // View is left out of the viewer's own menu; the other rows, both separators included,
        // keep their order.
        if (row.item == ViewerMenuItem::View && !compare) continue;
        if (row.item == ViewerMenuItem::Separator) {
            menu.push_back({});
            continue;
        }
        menu.push_back({row.item, std::string(text(row.text)), !offered || offered(row.item)});
    }
    return menu;
}

int viewerMenuCommand(ViewerMenuItem item) {
    for (const MenuRow& row : kMenuRows)
        if (row.item == item) return row.command;
    return 0;
}

ViewerResult::FileChange& ViewerResult::entryFor(const std::string& path) {
    // Found by the path the file has now, so a second rename or a later removal lands on the entry
    // of the first.
    const auto found = std::ranges::find_if(
        files_, [&](const FileChange& change) { return change.newPath == path; });
    if (found != files_.end()) return *found;
    // A new entry starts with both paths equal and no content change, so removed alone leaves
    // contentChanged false.
    files_.push_back({path, path, false});
    return files_.back();
}

void ViewerResult::changed(const std::string& path) {
    entryFor(path).contentChanged = true;
}

void ViewerResult::renamed(const std::string& oldPath, const std::string& newPath) {
    FileChange& change = entryFor(oldPath);
    change.newPath = newPath;
    // A rename also marks the content changed, so the grid makes the thumbnail again under the new
    // name.
    change.contentChanged = true;
}

void ViewerResult::removed(const std::string& path) {
    entryFor(path).newPath.clear();
}

bool ViewerResult::deletedOrMoved() const {
    return std::ranges::any_of(files_, [](const FileChange& c) { return c.newPath.empty(); });
}

bool ViewerResult::nameChanged() const {
    // A file renamed back to its grid path counts as no name change.
    return std::ranges::any_of(
        files_, [](const FileChange& c) { return !c.newPath.empty() && c.newPath != c.gridPath; });
}

} // namespace quillet
