// STUB (see CQuilletView.h): a "run" scans the folder into the shown list on the next turn of
// the event loop and makes no pictures.
#include "editor/gui/grid/CQuilletView.h"

#include "editor/doc/CQuilletDoc.h"
#include "platform/text/Paths.h"

#include <QPainter>
#include <QTimer>

namespace quillet {

CQuilletView::CQuilletView(CQuilletDoc& doc, QWidget* parent)
    : QAbstractScrollArea(parent), doc_(doc) {
    setAccessibleName(QStringLiteral("Thumbnails"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
}

CQuilletView::~CQuilletView() = default;

void CQuilletView::setShowMode(bool showMode) {
    showMode_ = showMode;
    viewport()->update();
}

bool CQuilletView::showMode() const {
    return showMode_;
}

bool CQuilletView::startProduction(const std::string& folder, bool rebuild, bool fillFromFolder) {
    if (running_) return false;
    running_ = true;
    folder_ = folder;
    CThumbList& list = showMode_ ? doc_.showThumbs() : doc_.folderThumbs();
    if (rebuild && !showMode_) list.clear();
    if (!showMode_ || fillFromFolder) (void)list.scan(folder);
    emit productionRunningChanged(true);
    QTimer::singleShot(0, this, &CQuilletView::finishRun);
    return true;
}

void CQuilletView::finishRun() {
    if (!running_) return;
    running_ = false;
    const int total =
        static_cast<int>((showMode_ ? doc_.showThumbs() : doc_.folderThumbs()).count());
    emit productionProgress(total, total);
    emit productionRunningChanged(false);
    viewport()->update();
}

void CQuilletView::stopProduction() {
    finishRun();
}

bool CQuilletView::productionRunning() const {
    return running_;
}

void CQuilletView::refresh() {
    viewport()->update();
}

int CQuilletView::selectedCount() const {
    return 0;
}

void CQuilletView::setPasswordAsker(std::function<std::optional<std::string>()> ask) {
    askPassword_ = std::move(ask);
}

void CQuilletView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    const CThumbList& list = showMode_ ? doc_.showThumbs() : doc_.folderThumbs();
    int y = 20;
    for (std::size_t i = 0; i < list.count() && y < viewport()->height(); ++i, y += 18)
        painter.drawText(10, y, QString::fromStdString(platform::fileNamePart(list.item(i)->path)));
}

} // namespace quillet
