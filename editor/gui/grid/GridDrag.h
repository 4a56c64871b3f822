// The grid's side of drag and drop in Qt terms: the data a drag out of the grid carries, what a
// drop offers the grid, and the pixmap under the pointer while files are dragged.
#pragma once

#include "editor/views/DropData.h"

#include <QPixmap>
#include <Qt>

#include <memory>
#include <string>
#include <vector>

class QMimeData;

namespace quillet {

struct ThumbContent;

// The files as text/uri-list (what file managers and browsers take) and as the editor's own
// list (which marks the drag as coming from an editor window), both in the given order.
std::unique_ptr<QMimeData> gridDragData(const std::vector<std::string>& paths);

// Whether a drag offers files the grid can read.
bool offersFiles(const QMimeData& data);
// The lists a drop offers, as the drop rules read them.
DroppedData droppedData(const QMimeData& data);
// Whether the drag comes from an editor window (it carries the editor's own list).
bool fromEditorWindow(const QMimeData& data);

// The Qt action for an effect; a move the source does not allow becomes a copy.
Qt::DropAction dropAction(DropEffect effect, Qt::DropActions allowed);

// A small picture of the first dragged cell (at most `side` pixels); null when it has none.
QPixmap dragPixmap(const ThumbContent& content, int side = 64);

} // namespace quillet
