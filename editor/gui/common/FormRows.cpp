/*
 * Makes labels that are the buddies of their fields and give those fields their accessible names,
 * plus the grid rows that place them.
 */
#include "editor/gui/common/FormRows.h"

#include "editor/gui/common/QtText.h"

#include <QGridLayout>
#include <QLabel>

namespace quillet {

QLabel* labelFor(StringId id, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(qtext(id), parent);
    label->setBuddy(field);
    // Trimmed first, so "&Name: " becomes "&Name:", then "&Name", then "Name".
    QString name = label->text().trimmed();
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    field->setAccessibleName(name.remove(QLatin1Char('&')));
    return label;
}

QLabel* buddyLabel(const QString& text, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(field);
    // Any "&" or trailing colon stays in the accessible name here.
    field->setAccessibleName(label->text());
    return label;
}

void addFieldRow(QGridLayout* grid, int row, StringId label, QWidget* field, QWidget* parent,
                 int fieldColumns) {
    grid->addWidget(labelFor(label, field, parent), row, 0);
    grid->addWidget(field, row, 1, 1, fieldColumns);
}

void addFieldRowWithHint(QGridLayout* grid, int row, StringId label, QWidget* field, StringId hint,
                         QWidget* parent) {
    addFieldRow(grid, row, label, field, parent);
    // The hint is a plain label: it has no buddy and sets no accessible name.
    grid->addWidget(new QLabel(qtext(hint), parent), row, 2);
}

} // namespace quillet
