/*
 * Exposes the thumbnail grid to Qt's accessibility layer as a list whose children are one
 * interface per item. A factory, installed once, answers Qt's request for a CQuilletView with a
 * GridAccessible. That object makes a CellAccessible for an index the first time it is asked for,
 * registers it with QAccessible and keeps its id in cells_, so later requests for the same index
 * return the same interface. Cells hold only the view and an index and read name, selection and
 * position from the view each time. forgetCells must therefore run when the list is refilled,
 * because old cells' indexes would otherwise point at new items.
 */
#include "editor/gui/grid/GridAccessible.h"

#include "editor/gui/grid/CQuilletView.h"
#include "editor/views/CThumbList.h"

#include <QPointer>
#include <QScrollBar>

namespace quillet {
namespace {

// One cell: no object of its own, it reads its item from the view whenever asked.
class CellAccessible : public QAccessibleInterface {
public:
    CellAccessible(CQuilletView* view, int index) : view_(view), index_(index) {}

    // Invalid once the view is destroyed (the QPointer turns null) or once the list has shrunk
    // below this index.
    bool isValid() const override {
        return view_ && index_ >= 0 && static_cast<std::size_t>(index_) < view_->list().count();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    // Name is the part after the last '/', so "/pics/a/cat.png" gives "cat.png"; Description is
    // the whole path; any other kind of text is empty.
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        const std::string& path = item()->path;
        switch (t) {
        case QAccessible::Name: {
            const auto slash = path.find_last_of('/');
            return QString::fromStdString(slash == std::string::npos ? path
                                                                     : path.substr(slash + 1));
        }
        case QAccessible::Description:
            return QString::fromStdString(path);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    // The cell's rectangle in viewport coordinates, moved to screen coordinates with the same
    // size.
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect cell = view_->cellViewportRect(static_cast<std::size_t>(index_));
        return QRect(view_->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    // A cell scrolled out of the viewport is marked invisible and offscreen but stays a child,
    // since childCount counts every item of the list.
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.selected = item()->selected;
        s.focusable = true;
        const QRect cell = view_->cellViewportRect(static_cast<std::size_t>(index_));
        if (!view_->viewport()->rect().intersects(cell)) {
            s.invisible = true;
            s.offscreen = true;
        }
        return s;
    }

    int index() const { return index_; }

private:
    const CThumbItem* item() const { return view_->list().item(static_cast<std::size_t>(index_)); }

    QPointer<CQuilletView> view_;
    int index_;
};

// Qt asks each installed factory with the object's class name; only a widget whose class is
// quillet::CQuilletView gets a GridAccessible, and anything else is left to other factories.
QAccessibleInterface* gridFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("quillet::CQuilletView") && object && object->isWidgetType())
        return new GridAccessible(static_cast<CQuilletView*>(object));
    return nullptr;
}

} // namespace

GridAccessible::GridAccessible(CQuilletView* view) : QAccessibleWidget(view, QAccessible::List) {}

GridAccessible::~GridAccessible() {
    forgetCells();
}

CQuilletView* GridAccessible::view() const {
    return static_cast<CQuilletView*>(widget());
}

QString GridAccessible::text(QAccessible::Text t) const {
    return QAccessibleWidget::text(t);
}

int GridAccessible::childCount() const {
    return static_cast<int>(view()->list().count());
}

// Indexes outside the list give null. A new cell is registered, which hands its ownership to
// QAccessible; only its id is kept, and the cached cell is found again through
// accessibleInterface.
QAccessibleInterface* GridAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    const auto known = cells_.find(index);
    if (known != cells_.end()) return QAccessible::accessibleInterface(known->second);
    auto* cell = new CellAccessible(view(), index);
    cells_[index] = QAccessible::registerAccessibleInterface(cell);
    return cell;
}

// Only cells already handed out by child are in cells_, so any other interface gives -1; the
// search is linear over them.
int GridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child || child->role() != QAccessible::ListItem) return -1;
    for (const auto& [index, id] : cells_)
        if (QAccessible::accessibleInterface(id) == child) return index;
    return -1;
}

// x and y are screen coordinates; they are mapped into the viewport before the view is asked which
// item lies there.
QAccessibleInterface* GridAccessible::childAt(int x, int y) const {
    const QPoint local = view()->viewport()->mapFromGlobal(QPoint(x, y));
    const int index = view()->itemAtViewportPoint(local);
    return index >= 0 ? child(index) : nullptr;
}

// Each registered cell is deleted through QAccessible, so a later child call builds fresh ones for
// the new items.
void GridAccessible::forgetCells() {
    for (const auto& [index, id] : cells_)
        QAccessible::deleteAccessibleInterface(id);
    cells_.clear();
}

void installGridAccessibility() {
    // Later calls return at once, so the factory is installed only by the first.
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(gridFactory);
}

} // namespace quillet
