/*
 * Converts between the grid's file lists and Qt drag-and-drop data. A drag out carries the paths
 * in two MIME formats, and a drop is read back into a DroppedData with whichever of them it has.
 * The grid's drop effect is mapped onto an action the source allows. The small picture under the
 * pointer is built from a cell's thumbnail.
 */
#include "editor/gui/grid/GridDrag.h"

#include "editor/gui/grid/GridPainting.h"
#include "editor/views/ThumbContent.h"
#include "platform/text/UriList.h"

#include <QMimeData>

namespace quillet {
namespace {

// The QString is built from the view's size, so the view need not end in a null character.
QString mimeType(std::string_view type) {
    return QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size()));
}

} // namespace

std::unique_ptr<QMimeData> gridDragData(const std::vector<std::string>& paths) {
    auto data = std::make_unique<QMimeData>();
    data->setData(mimeType(kUriListMimeType),
                  QByteArray::fromStdString(platform::encodeUriList(paths)));
    data->setData(mimeType(kGridFileListMimeType), QByteArray::fromStdString(encodeBarList(paths)));
    return data;
}

bool offersFiles(const QMimeData& data) {
    return data.hasFormat(mimeType(kUriListMimeType)) || fromEditorWindow(data);
}

bool fromEditorWindow(const QMimeData& data) {
    return data.hasFormat(mimeType(kGridFileListMimeType));
}

// A list the drag lacks stays empty in the result.
DroppedData droppedData(const QMimeData& data) {
    DroppedData dropped;
    if (data.hasFormat(mimeType(kUriListMimeType)))
        dropped.uriList = data.data(mimeType(kUriListMimeType)).toStdString();
    if (fromEditorWindow(data))
        dropped.barList = data.data(mimeType(kGridFileListMimeType)).toStdString();
    return dropped;
}

// A Move the source forbids and every Copy fall through to the copy check: with only Copy allowed
// a Move gives CopyAction, and with only Move allowed a Copy gives IgnoreAction.
Qt::DropAction dropAction(DropEffect effect, Qt::DropActions allowed) {
    switch (effect) {
    case DropEffect::None:
        return Qt::IgnoreAction;
    case DropEffect::Move:
        if (allowed.testFlag(Qt::MoveAction)) return Qt::MoveAction;
        break;
    case DropEffect::Copy:
        break;
    }
    return allowed.testFlag(Qt::CopyAction) ? Qt::CopyAction : Qt::IgnoreAction;
}

// Pictures larger than side are shrunk keeping their shape, e.g. 256×128 with side 64 gives 64×32;
// smaller ones are copied at their own size.
QPixmap dragPixmap(const ThumbContent& content, int side) {
    const QImage picture = thumbImage(content);
    if (picture.isNull()) return {};
    // thumbImage does not copy the item's pixels: the pixmap gets its own copy.
    QImage small = picture.width() > side || picture.height() > side
                       ? picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                       : picture.copy();
    // Resets the ratio thumbImage may have set, so the pixmap shows one image pixel per screen
    // pixel.
    small.setDevicePixelRatio(1.0);
    return QPixmap::fromImage(small);
}

} // namespace quillet
