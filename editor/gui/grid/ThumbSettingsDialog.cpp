/*
 * Shows the cell size setting as five radio buttons in a group whose button ids are the size
 * indexes, so the checked id is the value read back. editThumbSettings loads the stored settings,
 * presets the dialog with them and stores the choice only when the user accepts.
 */
#include "editor/gui/grid/ThumbSettingsDialog.h"

#include "editor/app/CQuilletApp.h"
#include "editor/res/Strings.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillet {
namespace {

QString tableText(StringId id) {
    return QString::fromStdString(std::string(text(id)));
}

} // namespace

// sizes_ has the dialog as its parent, so it is deleted with it.
ThumbSettingsDialog::ThumbSettingsDialog(const ThumbSettings& values, QWidget* parent)
    : QDialog(parent), sizes_(new QButtonGroup(this)) {
    setWindowTitle(tableText(kThumbSettingsCaption));
    auto* group = new QGroupBox(tableText(kThumbSettingsSizeGroup));
    auto* column = new QVBoxLayout(group);
    const StringId labels[] = {kThumbSize100, kThumbSize150, kThumbSize200, kThumbSize250,
                               kThumbSize300};
    // Button ids 0 to 4 follow the order of labels, matching ThumbSettings::sizeIndex.
    for (int index = 0; index < 5; ++index) {
        auto* button = new QRadioButton(tableText(labels[index]));
        sizes_->addButton(button, index);
        column->addWidget(button);
    }
    // A stored index outside 0 to 4 has no button, so no button starts checked.
    if (QAbstractButton* preset = sizes_->button(values.sizeIndex)) preset->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

ThumbSettings ThumbSettingsDialog::values() const {
    ThumbSettings values;
    // With no button checked checkedId is -1, which becomes index 0.
    values.sizeIndex = std::max(sizes_->checkedId(), 0);
    return values;
}

bool editThumbSettings(QWidget* parent, CQuilletApp& app) {
    const ThumbSettings before = ThumbSettings::load(app.settings());
    ThumbSettingsDialog dialog(before, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Cancel returns false above; on OK both the new and the old values go to storeIfChanged,
    // whose result the caller gets.
    return dialog.values().storeIfChanged(before, app.settings());
}

} // namespace quillet
