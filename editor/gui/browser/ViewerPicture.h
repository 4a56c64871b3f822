// A picture for the viewer and the compare window, made ready off the window's thread: decoded
// through the picture holder (scrambled files with the password, EXIF orientation applied), at
// no more pixels than it is shown with (a JPEG decodes at a reduced DCT scale then, by eighths),
// and scaled smoothly to the physical pixels of the rectangle it is drawn in, so that painting it
// is a plain copy and it is sharp on HiDPI screens.
#pragma once

#include "editor/browser/ViewerRules.h"

#include <QImage>

#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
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
// `sizeKnown`, when given, is told the picture's upright full size as soon as the decoder has
// read it from the file (a JPEG's header), before the pixels are decoded; not every format
// tells it early, and a file that fails may not tell it at all.
ViewerPicture prepareViewerPicture(const std::string& path, const std::string& password,
                                   const PictureTarget& target,
                                   const std::function<void(QSize)>& sizeKnown = {});

// `decoded` fitted into a client area of the size (the picture's own size when it fits,
// centred) and scaled for the pixel ratio into `shown` and `drawn`.
void fitViewerPicture(ViewerPicture& picture, int clientWidth, int clientHeight, double pixelRatio);

// A picture prepared on a worker: the one a window opens with at the caller's priority (the
// user waits for it), so that the window's thread can size and show the window as soon as the
// picture's size is known and the desktop maps it while the pixels decode; or one prepared
// ahead at a lowered priority (PicturePreloader).
class PictureInPreparation {
public:
    PictureInPreparation() = default;
    PictureInPreparation(const PictureInPreparation&) = delete;
    PictureInPreparation& operator=(const PictureInPreparation&) = delete;
    ~PictureInPreparation(); // waits for a running preparation

    // Starts the preparation (after waiting for one still running). `ended` is called on the
    // worker once the picture is prepared or failed, after ended() turned true. Ahead, the
    // worker lowers its priority: the window's thread gets a core at once when it needs one.
    void start(const std::string& path, const std::string& password, const PictureTarget& target,
               std::function<void()> ended = {}, bool ahead = false);
    // A preparation was started and its picture not taken yet.
    bool running() const { return future_.valid(); }
    // Waits until the upright size is known or the preparation ended; nullopt when it ended
    // without telling one (the picture, failed or not, is then taken at once).
    std::optional<QSize> waitForSize();
    bool ended() const;
    // The prepared picture; waits for the worker.
    ViewerPicture take();

private:
    struct Shared {
        mutable std::mutex mutex;
        std::condition_variable changed;
        std::optional<QSize> size;
        bool ended = false;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::future<ViewerPicture> future_;
};

// One picture prepared ahead on a worker thread of lowered priority (the next one of the
// viewer's steps); taking it waits for the worker when it is still busy.
class PicturePreloader {
public:
    PicturePreloader() = default;
    PicturePreloader(const PicturePreloader&) = delete;
    PicturePreloader& operator=(const PicturePreloader&) = delete;
    // The destructor waits for a running preparation.

    void start(const std::string& path, const std::string& password, const PictureTarget& target);
    // The prepared picture when it is the one for `path`; nullopt otherwise (the preparation of
    // another path is dropped).
    std::optional<ViewerPicture> take(const std::string& path);
    // Whether a preparation for `path` has finished (the picture waits to be taken).
    bool ready(const std::string& path) const;
    const std::string& pendingPath() const { return path_; }

private:
    std::string path_;
    PictureInPreparation preparation_;
};

} // namespace quillet
