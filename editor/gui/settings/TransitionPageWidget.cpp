/*
 * Edits a TransitionPage with three mode radio buttons (ids 0 to 2) and fade-out and fade-in
 * lists, which are enabled only while the third mode is checked. open() loads the page into the
 * controls through openTransitionPage and effectListRow. leave() writes the controls back through
 * leaveTransitionPage and always lets the page be left.
 */
#include "editor/gui/settings/SettingsWidgets.h"
#include "editor/gui/settings/SheetPageWidgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>

namespace quillet {

TransitionPageWidget::TransitionPageWidget(TransitionPage& page, SheetContext& context,
                                           QWidget* parent)
    : SheetPageWidget(parent), page_(page), context_(context) {
    auto* top = new QVBoxLayout(this);
    mode_ = new QButtonGroup(this);
    const std::array<StringId, 3> modes{kFadePageNone, kFadePageAll, kFadePageChosen};
    // Button ids are the positions in modes; open() uses page_.mode as such an id, and
    // updateEnabling tests against 2.
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(qtext(modes[static_cast<std::size_t>(i)]), this);
        mode_->addButton(radio, i);
        top->addWidget(radio);
    }
    auto* lists = new QGridLayout;
    fadeOut_ = new QComboBox(this);
    fadeIn_ = new QComboBox(this);
    for (const std::string& name : fadeOutListNames(buildLanguage()))
        fadeOut_->addItem(qs(name));
    for (const std::string& name : fadeInListNames(buildLanguage()))
        fadeIn_->addItem(qs(name));
    addFieldRow(lists, 0, kFadePageFadeOut, fadeOut_, this);
    addFieldRow(lists, 1, kFadePageFadeIn, fadeIn_, this);
    lists->setColumnStretch(1, 1);
    top->addLayout(lists);
    top->addStretch();

    connect(mode_, &QButtonGroup::idClicked, this, [this] { updateEnabling(); });
    // activated fires only on a user's choice, not on the setCurrentIndex calls in open(); after a
    // cover effect, the fade-out list is set to no selection (-1), which leave() passes on as the
    // fade-out row.
    connect(fadeIn_, &QComboBox::activated, this, [this](int row) {
        chooseFadeIn(page_, row);
        if (isCoverEffect(page_.fadeIn)) fadeOut_->setCurrentIndex(-1);
    });
}

void TransitionPageWidget::open() {
    openTransitionPage(page_);
    // Expects page_.mode to be a button id from 0 to 2, since button() looks up the group by id.
    mode_->button(page_.mode)->setChecked(true);
    fadeOut_->setCurrentIndex(effectListRow(page_.fadeOut));
    fadeIn_->setCurrentIndex(effectListRow(page_.fadeIn));
    // Needed here because setChecked does not emit idClicked.
    updateEnabling();
}

void TransitionPageWidget::updateEnabling() {
    const bool on = mode_->checkedId() == 2;
    fadeIn_->setEnabled(on);
    fadeOut_->setEnabled(on);
}

bool TransitionPageWidget::leave() {
    leaveTransitionPage(page_, mode_->checkedId(), fadeIn_->currentIndex(),
                        fadeOut_->currentIndex());
    return true;
}

} // namespace quillet
