// The grid view itself: its construction, the list it shows (and follows through the list's
// notices), the cells made anew, and where its questions go.
#include "editor/gui/grid/CQuilletView.h"

#include "editor/app/CQuilletApp.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/gui/common/MessageBoxPrompter.h"
#include "editor/gui/grid/GridAccessible.h"
#include "editor/gui/showedit/GridTipDriver.h"
#include "editor/res/Strings.h"
#include "editor/views/CThumbList.h"

#include <QAccessible>

namespace quillet {
namespace {

// How often a reorder drag scrolls on while the mouse stays above or below the grid.
constexpr int kAutoScrollMs = 50;

} // namespace

CQuilletView::CQuilletView(CQuilletDoc& doc, QWidget* parent)
    : QAbstractScrollArea(parent), doc_(doc) {
    installGridAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setAccessibleName(QString::fromStdString(std::string(text(kGridAccessibleName))));
    autoScrollTimer_.setInterval(kAutoScrollMs);
    connect(&autoScrollTimer_, &QTimer::timeout, this, &CQuilletView::autoScrollStep);
    viewport()->setAcceptDrops(true);
    list().addListener(listFollower_);
    // The cell tip: name, folder, size, date and pixel size of the cell under the pointer.
    tipDriver_ = new GridTipDriver(viewport(), [this](QPoint point) -> std::optional<std::string> {
        if (reordering_) return std::nullopt; // no tip over the insertion marker
        const int index = itemAtViewportPoint(point);
        const CThumbItem* item =
            index >= 0 ? list().item(static_cast<std::size_t>(index)) : nullptr;
        if (!item || item->content.label.empty()) return std::nullopt;
        return item->content.label;
    });
    rereader_ = std::make_unique<ThumbRereader>(
        [this, inbox = rereads_](std::uint64_t generation, ThumbResult result) {
            std::lock_guard lock(inbox->mutex);
            inbox->results.emplace_back(generation, std::move(result));
            if (inbox->results.size() == 1)
                QMetaObject::invokeMethod(this, &CQuilletView::takeRereads, Qt::QueuedConnection);
        });
    relayout();
}

CQuilletView::~CQuilletView() {
    list().removeListener(listFollower_);
    rereader_.reset(); // waits for the picture being read
    production_.stopAll();
    if (running_ && app_) app_->setBusy(false);
}

CThumbList& CQuilletView::list() const {
    return showMode_ ? doc_.showThumbs() : doc_.folderThumbs();
}

void CQuilletView::setShowMode(bool showMode) {
    if (showMode_ == showMode) return;
    stopProduction();
    list().removeListener(listFollower_);
    showMode_ = showMode;
    list().addListener(listFollower_);
    // Anything still on its way belongs to the other list.
    ++run_;
    pending_.clear();
    relayout();
    cellsReset();
}

void CQuilletView::setPasswordAsker(std::function<std::optional<std::string>()> ask) {
    askPassword_ = std::move(ask);
}

void CQuilletView::setPrompter(platform::Prompter* prompter) {
    prompter_ = prompter;
}

platform::Prompter& CQuilletView::prompter() {
    if (prompter_) return *prompter_;
    if (!ownPrompter_) ownPrompter_ = std::make_unique<MessageBoxPrompter>(this);
    return *ownPrompter_;
}

// Following the list ---------------------------------------------------------------------------

void CQuilletView::followList(const ThumbListNotice& notice) {
    if (notice.changesStructure()) {
        relayout();
        cellsReset();
        return;
    }
    for (std::size_t i = notice.first; i < notice.first + notice.count; ++i)
        updateItem(i);
}

void CQuilletView::cellsReset() {
    // Pictures still being read again were asked for cells that moved or went.
    ++rereadGeneration_;
    rereadWanted_.clear();
    rereader_->cancel();
    // A tip must not go on naming a cell that moved or went.
    if (tipDriver_) tipDriver_->cellsChanged();
    selectPendingFile();
    if (auto* grid = dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(this)))
        grid->forgetCells();
    if (QAccessible::isActive()) {
        QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reorder);
    }
}

void CQuilletView::selectWhenListed(std::string path) {
    selectWhenListed_ = std::move(path);
    selectPendingFile();
}

void CQuilletView::selectPendingFile() {
    if (selectWhenListed_.empty()) return;
    const CThumbList& thumbs = list();
    for (std::size_t i = 0; i < thumbs.count(); ++i) {
        if (thumbs.item(i)->path != selectWhenListed_) continue;
        selectWhenListed_.clear();
        selectItem(static_cast<int>(i), false);
        scrollIntoView(i);
        return;
    }
}

} // namespace quillet
