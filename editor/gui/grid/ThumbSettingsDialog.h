// Dialog 140, "Thumbnail Settings": the size of the grid's cells as five radio buttons.
#pragma once

#include "editor/views/ThumbSettings.h"

#include <QDialog>

class QButtonGroup;
class QWidget;

namespace quillet {

class CQuilletApp;

class ThumbSettingsDialog : public QDialog {
    Q_OBJECT

public:
    ThumbSettingsDialog(const ThumbSettings& values, QWidget* parent = nullptr);
    ThumbSettings values() const;

private:
    QButtonGroup* sizes_;
};

// The dialog preset from THUMB_SIZE; on OK with another size THUMB_SIZE is written. True when
// OK changed something: the caller then gives both lists the new cell size and rebuilds the
// grid (CQuilletView::editThumbnailSettings does all of it).
bool editThumbSettings(QWidget* parent, CQuilletApp& app);

} // namespace quillet
