// The grid as assistive technology sees it: a list whose children are the cells, each named by
// its file name, selectable, with its selected state. Screen readers and the end-to-end tests
// (through AT-SPI) read the grid this way.
#pragma once

#include <QAccessibleWidget>

#include <map>

namespace quillet {

class CQuilletView;

class GridAccessible : public QAccessibleWidget {
public:
    explicit GridAccessible(CQuilletView* view);
    ~GridAccessible() override;

    QAccessible::Role role() const override { return QAccessible::List; }
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    CQuilletView* view() const;
    // The list was refilled: the cells' interfaces are made anew when next asked for.
    void forgetCells();

private:
    mutable std::map<int, QAccessible::Id> cells_;
};

// Installs the factory that gives CQuilletView its interface (once per program).
void installGridAccessibility();

} // namespace quillet
