#include "editor/gui/browser/ViewerPicture.h"

#include "editor/views/pictures/CPictureHolder.h"
#include "editor/views/pictures/PictureGeometry.h"
#include "platform/system/ThreadPriority.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace quillet {
namespace {

int physical(int length, double pixelRatio) {
    return std::max(1, static_cast<int>(std::lround(length * pixelRatio)));
}

QSize physicalSize(ViewerRect drawn, double pixelRatio) {
    return {physical(drawn.width, pixelRatio), physical(drawn.height, pixelRatio)};
}

// A picture of the drawn rectangle's physical pixels in the raster engine's own format, so that
// painting it is a plain copy.
QImage shownAs(QImage picture, double pixelRatio) {
    QImage shown = std::move(picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    shown.setDevicePixelRatio(pixelRatio);
    return shown;
}

// The picture scaled to the rectangle's physical pixels (a copy when it has that size).
QImage scaledFor(const QImage& decoded, ViewerRect drawn, double pixelRatio) {
    if (decoded.isNull() || drawn.width <= 0 || drawn.height <= 0) return {};
    const QSize size = physicalSize(drawn, pixelRatio);
    return shownAs(decoded.size() == size
                       ? decoded
                       : decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                   pixelRatio);
}

bool opaque(const platform::RgbaImage& rgba) {
    const std::uint8_t* pixel = rgba.data();
    const std::uint8_t* const end = pixel + rgba.byteCount();
    std::uint8_t all = 255;
    for (; pixel != end; pixel += 4)
        all &= pixel[3];
    return all == 255;
}

// The decoded pixels as an image without a copy (the image owns them). An opaque picture (every
// photograph) is premultiplied as it is and is scaled in its own byte order: only the much
// smaller scaled picture is converted for painting. One with transparency is converted once.
QImage asImage(platform::RgbaImage rgba) {
    const bool whole = opaque(rgba);
    auto* owned = new platform::RgbaImage(std::move(rgba));
    QImage image(
        owned->data(), owned->width(), owned->height(), static_cast<qsizetype>(owned->stride()),
        whole ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888,
        [](void* pixels) { delete static_cast<platform::RgbaImage*>(pixels); }, owned);
    if (!whole) image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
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
                                   const PictureTarget& target,
                                   const std::function<void(QSize)>& sizeKnown) {
    ViewerPicture picture;
    picture.path = path;
    CPictureHolder holder;
    holder.setPassword(password);
    // A JPEG decodes to the next eighth above the size it is shown with, not the next halving.
    holder.setFinerScales(true);
    // One picture wanted at once: a large JPEG's lower part is decoded on the other core.
    holder.setDecodeOnTwoThreads(true);
    // Where the picture of that upright size is drawn.
    auto drawnFor = [&target](int width, int height) {
        if (target.client) return *target.client;
        const ViewerPlacement placement = viewerPlacement(width, height, target.screen);
        return fitted(width, height, placement.clientWidth, placement.clientHeight);
    };
    std::function<platform::PixelSize(platform::PixelSize)> atLeast;
    if (!target.fullSize) {
        atLeast = [&target, &drawnFor, &sizeKnown](platform::PixelSize upright) {
            if (sizeKnown) sizeKnown(QSize(upright.width, upright.height));
            const QSize size =
                physicalSize(drawnFor(upright.width, upright.height), target.pixelRatio);
            return platform::PixelSize{size.width(), size.height()};
        };
        // The shown picture is scaled while the decode goes on (a JPEG's), on the other core.
        holder.setScaledCopy(atLeast);
    }
    if (!holder.load(path, atLeast)) {
        picture.failed = true;
        return picture;
    }
    picture.width = holder.width();
    picture.height = holder.height();
    if (picture.width < 1 || picture.height < 1 || holder.picture().empty()) return picture;
    picture.loaded = true;
    picture.decoded = asImage(holder.takePicture());
    const ViewerRect drawn = drawnFor(picture.width, picture.height);
    if (platform::RgbaImage scaled = holder.takeScaledCopy();
        !scaled.empty() &&
        QSize(scaled.width(), scaled.height()) == physicalSize(drawn, target.pixelRatio)) {
        picture.drawn = drawn;
        picture.shown = shownAs(asImage(std::move(scaled)), target.pixelRatio);
    } else if (target.client) {
        picture.drawn = *target.client;
        picture.shown = scaledFor(picture.decoded, picture.drawn, target.pixelRatio);
    } else {
        const ViewerPlacement placement =
            viewerPlacement(picture.width, picture.height, target.screen);
        fitViewerPicture(picture, placement.clientWidth, placement.clientHeight, target.pixelRatio);
    }
    return picture;
}

PictureInPreparation::~PictureInPreparation() {
    if (future_.valid()) future_.wait();
}

void PictureInPreparation::start(const std::string& path, const std::string& password,
                                 const PictureTarget& target, std::function<void()> ended,
                                 bool ahead) {
    if (future_.valid()) future_.wait();
    shared_ = std::make_shared<Shared>();
    future_ = std::async(std::launch::async, [path, password, target, shared = shared_,
                                              ended = std::move(ended), ahead] {
        if (ahead) platform::lowerThisThreadPriority();
        ViewerPicture picture = prepareViewerPicture(path, password, target, [&](QSize size) {
            const std::lock_guard lock(shared->mutex);
            if (!shared->size) shared->size = size;
            shared->changed.notify_all();
        });
        {
            const std::lock_guard lock(shared->mutex);
            shared->ended = true;
            shared->changed.notify_all();
        }
        if (ended) ended();
        return picture;
    });
}

std::optional<QSize> PictureInPreparation::waitForSize() {
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait(lock, [&] { return shared_->size || shared_->ended; });
    return shared_->size;
}

bool PictureInPreparation::ended() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->ended;
}

ViewerPicture PictureInPreparation::take() {
    if (!future_.valid()) return {};
    return future_.get();
}

void PicturePreloader::start(const std::string& path, const std::string& password,
                             const PictureTarget& target) {
    if (preparation_.running() && path_ == path) return;
    path_ = path; // one preparation at a time: start waits for the one before
    preparation_.start(path, password, target, {}, true);
}

std::optional<ViewerPicture> PicturePreloader::take(const std::string& path) {
    if (!preparation_.running()) return std::nullopt;
    ViewerPicture picture = preparation_.take();
    const bool wanted = path_ == path;
    path_.clear();
    if (!wanted) return std::nullopt;
    return picture;
}

bool PicturePreloader::ready(const std::string& path) const {
    return preparation_.running() && path_ == path && preparation_.ended();
}

} // namespace quillet
