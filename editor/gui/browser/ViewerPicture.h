// A picture for the viewer and the compare window, made ready off the window's thread: decoded
// through the picture holder (scrambled files with the password, EXIF orientation applied), at
// no more pixels than it is shown with (a JPEG decodes at a reduced DCT scale then, by eighths),
// and scaled smoothly to the physical pixels of the rectangle it is drawn in, so that painting it
// is a plain copy and it is sharp on HiDPI screens.
#pragma once

#include "editor/browser/ViewerRules.h"

#include <QImage>

#include <future>
#include <optional>
#include <string>

namespace quillet {

struct ViewerPicture {
    std::string path;
    bool loaded = false;
    bool failed = false; // the file is missing or did not load (else: no pixels)
    int width = 0;       // the picture's own (upright) pixel size
    int height = 0;
    // As decoded: the full size, or reduced for the size it is shown with; premultiplied (an
    // opaque picture in its decoded byte order, RGBA8888_Premultiplied).
    QImage decoded;
    // `decoded` scaled to the drawn rectangle's physical pixels (device pixel ratio set), in
    // the raster engine's own format (ARGB32_Premultiplied).
    QImage shown;
    ViewerRect drawn; // where `shown` goes in the client area (logical pixels)
};

// What a picture is prepared for: the screen, its pixel ratio, and the client size it is
// drawn into (none: the viewer's own size for it, viewerPlacement).
struct PictureTarget {
    ViewerScreen screen;
    double pixelRatio = 1.0;
    std::optional<ViewerRect> client; // stretch into this rectangle instead (compare)
    bool fullSize = false;            // decode every pixel (the viewer's 100 %)
};

// Loads and prepares one picture; `loaded` is false when the file is missing or does not load.
ViewerPicture prepareViewerPicture(const std::string& path, const std::string& password,
                                   const PictureTarget& target);

// `decoded` fitted into a client area of the size (the picture's own size when it fits,
// centred) and scaled for the pixel ratio into `shown` and `drawn`.
void fitViewerPicture(ViewerPicture& picture, int clientWidth, int clientHeight, double pixelRatio);

// One picture prepared ahead on a worker thread of lowered priority (the next one of the
// viewer's steps); taking it waits for the worker when it is still busy.
class PicturePreloader {
public:
    PicturePreloader() = default;
    PicturePreloader(const PicturePreloader&) = delete;
    PicturePreloader& operator=(const PicturePreloader&) = delete;
    ~PicturePreloader(); // waits for a running preparation

    void start(const std::string& path, const std::string& password, const PictureTarget& target);
    // The prepared picture when it is the one for `path`; nullopt otherwise (the preparation of
    // another path is dropped).
    std::optional<ViewerPicture> take(const std::string& path);
    // Whether a preparation for `path` has finished (the picture waits to be taken).
    bool ready(const std::string& path) const;
    const std::string& pendingPath() const { return path_; }

private:
    std::string path_;
    std::future<ViewerPicture> future_;
};

} // namespace quillet
