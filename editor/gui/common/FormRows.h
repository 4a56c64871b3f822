// Labelled fields as Quillet's dialogs lay them out: the label is the field's buddy (for its
// mnemonic) and gives the field its accessible name.
#pragma once

#include "editor/res/Strings.h"

#include <QString>

class QGridLayout;
class QLabel;
class QWidget;

namespace quillet {

// A label of the table that names the field: the accessible name is the label's text without
// the colon it ends with and without the mnemonic's "&".
QLabel* labelFor(StringId id, QWidget* field, QWidget* parent);

// A label that names the field with its text exactly as shown.
QLabel* buddyLabel(const QString& text, QWidget* field, QWidget* parent);

// One row of a form grid: labelFor's label in column 0, the field from column 1 over
// fieldColumns columns.
void addFieldRow(QGridLayout* grid, int row, StringId label, QWidget* field, QWidget* parent,
                 int fieldColumns = 1);
// The same row with a hint after the field (column 2), such as the smallest value allowed.
void addFieldRowWithHint(QGridLayout* grid, int row, StringId label, QWidget* field, StringId hint,
                         QWidget* parent);

} // namespace quillet
