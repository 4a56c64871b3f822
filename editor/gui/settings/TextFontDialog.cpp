/*
 * Builds a dialog that edits an info window font: family, weight, italic and size, plus a label
 * that shows a sample in the current choice. The constructor lists each scalable, non-private
 * installed family once, by its plain name. It keeps the font database's own name as item data. It
 * then picks a start family from the stored name and inserts that name at the top when no listed
 * family matches. Changing the family refills the weights near the old weight, and any change
 * repaints the sample. choice() returns the family to store, the size in tenths of a point, the
 * weight and italic.
 */
#include "editor/gui/settings/TextFontDialog.h"

#include "editor/gui/settings/SettingsWidgets.h"
#include "platform/font/FontCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>

namespace quillet {
namespace {

// Indexed by weight / 100 - 1, so 100 maps to entry 0 and 900 to entry 8; roundedWeight keeps
// every weight inside that range.
constexpr std::array<StringId, 9> kWeightNames{kFontWeight100, kFontWeight200, kFontWeight300,
                                               kFontWeight400, kFontWeight500, kFontWeight600,
                                               kFontWeight700, kFontWeight800, kFontWeight900};

int roundedWeight(int weight) {
    // Rounds to the nearest hundred with halves going up, then clamps: 449 gives 400, 450 gives
    // 500, 40 gives 0 and then 100, and 950 gives 1000 and then 900.
    return std::clamp((weight + 50) / 100 * 100, 100, 900);
}

} // namespace

TextFontDialog::TextFontDialog(const InfoWindowPage& page, QWidget* parent)
    : QDialog(parent), stored_(page.fontName) {
    setWindowTitle(qtext(kFontDialogCaption));
    family_ = new QComboBox(this);
    weight_ = new QComboBox(this);
    italic_ = new QCheckBox(qtext(kFontDialogItalic), this);
    size_ = new QDoubleSpinBox(this);
    sample_ = new QLabel(qtext(kFontDialogSampleText), this);

    // One entry per family by its plain name; the font database's own name (with the foundry
    // when two foundries give the family) rides along for the sample.
    std::vector<std::string> plainNames;
    // The first database family that reduces to a given plain name wins; later families with the
    // same plain name, and families whose plain name is empty, are skipped.
    std::set<std::string> seen;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family) || !QFontDatabase::isScalable(family)) continue;
        const std::string plain = platform::plainFamilyName(ss(family));
        if (plain.empty() || !seen.insert(plain).second) continue;
        plainNames.push_back(plain);
        // The item text is the plain name; the item data is the database's name, which qtFamily
        // uses for the weights and the sample.
        family_->addItem(qs(plain), family);
    }
    const std::string start =
        fontDialogStartFamily(stored_, platform::shownFamilyFor(stored_), plainNames);
    int index = family_->findText(qs(start));
    // The inserted item carries the name as both text and data, so qtFamily resolves it; an empty,
    // unmatched start leaves index at -1 and the max below selects the first item.
    if (index < 0 && !start.empty()) { // nothing stands in for it: the name as the show has it
        family_->insertItem(0, qs(start), qs(start));
        index = 0;
    }
    family_->setCurrentIndex(std::max(index, 0));
    // Recorded after the start item is selected, so choice() can tell whether the user moved off
    // it.
    openedOn_ = family_->currentText();

    italic_->setChecked(page.italic);
    size_->setDecimals(1);
    size_->setRange(1.0, 400.0);
    size_->setSingleStep(0.5);
    // A stored size may be negative; its absolute value is used, with 1 as the minimum, so -12
    // opens at 12.0.
    size_->setValue(std::max(1, std::abs(page.fontSize)));
    // Must follow the family selection, because the weights listed are the current family's.
    fillWeights(page.fontWeight);

    sample_->setAccessibleName(qtext(kFontDialogSample));
    sample_->setMinimumHeight(60);
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setFrameShape(QFrame::StyledPanel);

    auto* form = new QFormLayout;
    form->addRow(labelFor(kFontDialogFamily, family_, this), family_);
    form->addRow(labelFor(kFontDialogWeight, weight_, this), weight_);
    form->addRow(QString(), italic_);
    form->addRow(labelFor(kFontDialogSize, size_, this), size_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(qtext(kButtonOk), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(qtext(kButtonCancel), QDialogButtonBox::RejectRole);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(sample_);
    top->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Passes the weight still shown so that the new family's list selects its nearest weight;
    // fillWeights blocks the weight box's signals, so the sample is repainted once, here.
    connect(family_, &QComboBox::currentIndexChanged, this, [this] {
        fillWeights(weight_->currentData().toInt());
        updateSample();
    });
    connect(weight_, &QComboBox::currentIndexChanged, this, [this] { updateSample(); });
    connect(italic_, &QCheckBox::toggled, this, [this] { updateSample(); });
    connect(size_, &QDoubleSpinBox::valueChanged, this, [this] { updateSample(); });
    // Paints the first sample, since the setters above ran before the connections existed.
    updateSample();
}

QString TextFontDialog::qtFamily() const {
    const QString family = family_->currentData().toString();
    // Items inserted without database data fall back to their shown text.
    return family.isEmpty() ? family_->currentText() : family;
}

void TextFontDialog::fillWeights(int wanted) {
    // The weights the family has; a family the database does not know offers regular and bold.
    std::set<int> weights;
    // Each style's weight is rounded to a hundred, so styles that share a weight give a single
    // entry.
    for (const QString& style : QFontDatabase::styles(qtFamily()))
        weights.insert(roundedWeight(QFontDatabase::weight(qtFamily(), style)));
    if (weights.empty()) weights = {400, 700};
    wanted = roundedWeight(wanted);
    // Blocks currentIndexChanged during the clear and refill, so the sample is not repainted from
    // a half-built list.
    const QSignalBlocker blocker(weight_);
    weight_->clear();
    int best = 0;
    for (const int weight : weights) {
        weight_->addItem(qtext(kWeightNames[static_cast<std::size_t>(weight / 100 - 1)]), weight);
        const int bestWeight = weight_->itemData(best).toInt();
        // Only a strictly closer weight moves best, so ties keep the lower one: with 300 and 500
        // and a wanted 400, 300 stays selected.
        if (std::abs(weight - wanted) < std::abs(bestWeight - wanted)) best = weight_->count() - 1;
    }
    weight_->setCurrentIndex(best);
}

void TextFontDialog::updateSample() {
    QFont font(qtFamily());
    // The item data is a multiple of 100 from 100 to 900, the same scale QFont::Weight uses in Qt
    // 6.
    font.setWeight(static_cast<QFont::Weight>(weight_->currentData().toInt()));
    font.setItalic(italic_->isChecked());
    font.setPointSizeF(size_->value());
    sample_->setFont(font);
}

FontChoice TextFontDialog::choice() const {
    // The size is stored in tenths of a point: 10.5 gives 105, and lround rounds halves away from
    // zero.
    return FontChoice{fontFamilyToStore(stored_, ss(openedOn_), ss(family_->currentText())),
                      static_cast<int>(std::lround(size_->value() * 10)),
                      weight_->currentData().toInt(), italic_->isChecked()};
}

} // namespace quillet
