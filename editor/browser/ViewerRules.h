// The image viewer's and the compare window's rules that need no window: how large the viewer
// opens and where, how the compare window lays two pictures out, what the caller's option text
// says, where the info tips go, which image a step through the grid reaches, which items of
// their context menu are offered, and what the grid must do after the windows changed files.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// A rectangle by its corner and size (window pixels, logical).
struct ViewerRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    friend bool operator==(const ViewerRect&, const ViewerRect&) = default;
};

// The screen the window opens on and the window frame the desktop adds around its client area.
struct ViewerScreen {
    int width = 0; // 0 x 0: the screen could not be measured (640 x 480 is taken)
    int height = 0;
    int frameWidth = 0; // window width - client width
    int frameHeight = 0;
};

inline constexpr int kViewerMinClientWidth = 150;
inline constexpr int kViewerMinClientHeight = 100;

// Where the viewer opens and how large: a picture that fits into the screen less the frame gets
// a client area of its own size (at least 150 x 100) centred on the screen; a larger one a
// window at the screen's corner, scaled down to the screen keeping its proportions (along the
// axis on which the picture is larger in proportion to the room the client area has there).
struct ViewerPlacement {
    ViewerRect window; // the frame's outer rectangle
    int clientWidth = 0;
    int clientHeight = 0;
    bool scaledDown = false;
    friend bool operator==(const ViewerPlacement&, const ViewerPlacement&) = default;
};
ViewerPlacement viewerPlacement(int imageWidth, int imageHeight, ViewerScreen screen);

// What the caller's option text names: /I="info text" and /T="title".
struct ViewerOptions {
    std::string infoText;
    std::string title;
    friend bool operator==(const ViewerOptions&, const ViewerOptions&) = default;
};
ViewerOptions parseViewerOptions(std::string_view optionText);
// The option text the grid's View command hands over: /T="path" /I="label".
std::string viewerOptionText(std::string_view path, std::string_view label);

// A path given in double quotes loses its first and last character.
std::string unquotedPath(std::string_view path);

// The caption after loading `path`: a caption holding " - " keeps what is before it, then
// " - " and the path; any other caption stays.
std::string viewerCaptionFor(std::string_view caption, std::string_view path);
// The caption after the option text's title: the caption, " - " and the title (unchanged
// without a title).
std::string captionWithTitle(std::string_view caption, std::string_view title);

// The info tip's regions: the file information over the client area inset by 20 left, 5 top,
// 20 right and 20 bottom; the viewer's own info text over the drawn picture, inset by 20 at
// both ends along each axis on which the picture is larger than 80 pixels.
ViewerRect fileInfoTipRegion(int clientWidth, int clientHeight);
ViewerRect pictureTipRegion(ViewerRect drawn);

// The compare window's layout of two pictures.
struct CompareLayout {
    // 0: both landscape (or square), one above the other; 1: both portrait; 2: the first
    // portrait, the second landscape; 3: the first landscape, the second portrait -- side by
    // side in 1 to 3.
    int layout = 0;
    double scale = 1.0; // the pictures are only ever scaled down, both by the same factor
    ViewerRect first;
    ViewerRect second;
    bool sideBySide() const { return layout != 0; }
    friend bool operator==(const CompareLayout&, const CompareLayout&) = default;
};
// A picture is portrait when its width is less than its height (a square counts as landscape).
bool isPortrait(int width, int height);
CompareLayout compareLayout(int firstWidth, int firstHeight, int secondWidth, int secondHeight,
                            ViewerScreen screen);
// Which picture a point of the compare window hits: 1, 2, or 0 for neither.
int compareHit(const CompareLayout& layout, int x, int y);

// Stepping through the grid's images in display order: from the item at `current`, the next
// (direction > 0) or previous (direction < 0) item that `isImage` accepts; none past either
// end (the viewer stays on its image there).
std::optional<std::size_t> stepTarget(std::size_t count, std::size_t current, int direction,
                                      const std::function<bool(std::size_t)>& isImage);

// The context menu of both windows.
enum class ViewerMenuItem {
    Separator,
    View,        // 114, the compare window only: the viewer on the clicked picture
    Edit,        // 126
    Rename,      // 116
    Update,      // 129
    Information, // 115
    Copy,        // 112
    Move,        // 113
    Delete,      // 131
    Close,       // 2
};
struct ViewerMenuEntry {
    ViewerMenuItem item = ViewerMenuItem::Separator;
    std::string text;
    bool enabled = true;
    friend bool operator==(const ViewerMenuEntry&, const ViewerMenuEntry&) = default;
};
// The menu of the viewer (compare = false) or the compare window; `offered` says whether the
// program gave the work behind an item (an item without it is shown disabled).
std::vector<ViewerMenuEntry> viewerMenu(bool compare,
                                        const std::function<bool(ViewerMenuItem)>& offered);
// The command id the item stands for in the program's resources (0 for a separator).
int viewerMenuCommand(ViewerMenuItem item);

// What the windows did to the files they showed, as the grid needs it afterwards. Each file's
// changes are chained: a file renamed and then renamed again or deleted is one change of the
// path the grid knows.
class ViewerResult {
public:
    // The file was edited or reloaded: its thumbnail is made again.
    void changed(const std::string& path);
    // The file has a new name.
    void renamed(const std::string& oldPath, const std::string& newPath);
    // The file left the folder (deleted into the recycle folder or the trash, or moved).
    void removed(const std::string& path);

    // The design's flags: something changed, a file was deleted or moved, a file was renamed.
    bool anyChange() const { return !files_.empty(); }
    bool deletedOrMoved() const;
    bool nameChanged() const;

    struct FileChange {
        std::string gridPath; // the path the grid's item has
        std::string newPath;  // where the file is now; empty when it left the folder
        bool contentChanged = false;
        friend bool operator==(const FileChange&, const FileChange&) = default;
    };
    // In the order the files were first touched.
    const std::vector<FileChange>& files() const { return files_; }

private:
    FileChange& entryFor(const std::string& path);

    std::vector<FileChange> files_;
};

} // namespace quillet
