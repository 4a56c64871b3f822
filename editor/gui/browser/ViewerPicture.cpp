#include "editor/gui/browser/ViewerPicture.h"

#include "editor/views/pictures/CPictureHolder.h"
#include "editor/views/pictures/PictureGeometry.h"
#include "platform/system/ThreadPriority.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quillet {
namespace {

int physical(int length, double pixelRatio) {
    return std::max(1, static_cast<int>(std::lround(length * pixelRatio)));
}

// The picture scaled to the rectangle's physical pixels (a copy when it has that size).
QImage scaledFor(const QImage& decoded, ViewerRect drawn, double pixelRatio) {
    if (decoded.isNull() || drawn.width <= 0 || drawn.height <= 0) return {};
    const QSize size(physical(drawn.width, pixelRatio), physical(drawn.height, pixelRatio));
    QImage shown = decoded.size() == size
                       ? decoded
                       : decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    shown.setDevicePixelRatio(pixelRatio);
    return shown;
}

// The drawn rectangle of a picture fitted into a client area of the size.
ViewerRect fitted(int width, int height, int clientWidth, int clientHeight) {
    const Rect r = fittedRect({width, height}, {0, 0, clientWidth, clientHeight});
    return {r.left, r.top, r.width(), r.height()};
}

} // namespace

void fitViewerPicture(ViewerPicture& picture, int clientWidth, int clientHeight,
                      double pixelRatio) {
    const ViewerRect drawn = fitted(picture.width, picture.height, clientWidth, clientHeight);
    // Scaling a large picture takes a while: only when the rectangle or the ratio changed.
    if (drawn == picture.drawn && !picture.shown.isNull() &&
        picture.shown.devicePixelRatio() == pixelRatio)
        return;
    picture.drawn = drawn;
    picture.shown = scaledFor(picture.decoded, picture.drawn, pixelRatio);
}

ViewerPicture prepareViewerPicture(const std::string& path, const std::string& password,
                                   const PictureTarget& target) {
    ViewerPicture picture;
    picture.path = path;
    CPictureHolder holder;
    holder.setPassword(password);
    std::function<platform::PixelSize(platform::PixelSize)> atLeast;
    if (!target.fullSize)
        atLeast = [&target](platform::PixelSize upright) {
            ViewerRect drawn;
            if (target.client) {
                drawn = *target.client;
            } else {
                const ViewerPlacement placement =
                    viewerPlacement(upright.width, upright.height, target.screen);
                drawn = fitted(upright.width, upright.height, placement.clientWidth,
                               placement.clientHeight);
            }
            return platform::PixelSize{physical(drawn.width, target.pixelRatio),
                                       physical(drawn.height, target.pixelRatio)};
        };
    if (!holder.load(path, atLeast)) {
        picture.failed = true;
        return picture;
    }
    picture.width = holder.width();
    picture.height = holder.height();
    const platform::RgbaImage& rgba = holder.picture();
    if (picture.width < 1 || picture.height < 1 || rgba.empty()) return picture;
    picture.loaded = true;
    // In the raster engine's own format, so that scaling and painting need no conversion.
    picture.decoded = QImage(rgba.data(), rgba.width(), rgba.height(),
                             static_cast<qsizetype>(rgba.stride()), QImage::Format_RGBA8888)
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (target.client) {
        picture.drawn = *target.client;
        picture.shown = scaledFor(picture.decoded, picture.drawn, target.pixelRatio);
    } else {
        const ViewerPlacement placement =
            viewerPlacement(picture.width, picture.height, target.screen);
        fitViewerPicture(picture, placement.clientWidth, placement.clientHeight, target.pixelRatio);
    }
    return picture;
}

PicturePreloader::~PicturePreloader() {
    if (future_.valid()) future_.wait();
}

void PicturePreloader::start(const std::string& path, const std::string& password,
                             const PictureTarget& target) {
    if (future_.valid() && path_ == path) return;
    if (future_.valid()) future_.wait(); // one preparation at a time
    path_ = path;
    future_ = std::async(std::launch::async, [path, password, target] {
        // The window's thread gets a core at once when it needs one.
        platform::lowerThisThreadPriority();
        return prepareViewerPicture(path, password, target);
    });
}

std::optional<ViewerPicture> PicturePreloader::take(const std::string& path) {
    if (!future_.valid()) return std::nullopt;
    ViewerPicture picture = future_.get();
    const bool wanted = path_ == path;
    path_.clear();
    if (!wanted) return std::nullopt;
    return picture;
}

bool PicturePreloader::ready(const std::string& path) const {
    return future_.valid() && path_ == path &&
           future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace quillet
