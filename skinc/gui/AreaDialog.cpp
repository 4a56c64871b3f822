/*
 * Serves both the status bar and the info area, chosen by kind. Each has an on/off radio pair,
 * four corner fields and two buttons that pick the left-top or right-bottom corner. data_.on
 * follows the radios through followOnOff. For the status bar, the same handler enables or disables
 * the fields. accept validates all four coordinates, and for the status bar it also runs
 * statusBarOk before closing.
 */
#include "skinc/gui/AreaDialog.h"

#include "skinc/dialogs/HelpPages.h"
#include "skinc/gui/CanvasDialog.h"
#include "skinc/gui/Pictures.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>

namespace tessel::gui {

AreaDialog::AreaDialog(AreaKind kind, AreaData data, const DialogContext& context, QWidget* parent)
    : QDialog(parent), kind_(kind), data_(data), context_(context) {
    const bool status = kind == AreaKind::StatusBar;
    setWindowTitle(status ? uiText(kElementStatusBar) : uiText(kElementInfoArea));
    off_ = new QRadioButton(status ? uiText(kNoStatusBar) : uiText(kNoInfoArea), this);
    on_ = new QRadioButton(status ? uiText(kUseStatusBar) : uiText(kUseInfoArea), this);
    (data_.on ? on_ : off_)->setChecked(true);
    x1_ = numberEdit(data_.rect.x1, this);
    y1_ = numberEdit(data_.rect.y1, this);
    x2_ = numberEdit(data_.rect.x2, this);
    y2_ = numberEdit(data_.rect.y2, this);
    auto* grid = new QGridLayout;
    const std::pair<QString, QLineEdit*> rows[] = {{uiText(kLeftPositionX1), x1_},
                                                   {uiText(kTopPositionY1), y1_},
                                                   {uiText(kRightPositionX2), x2_},
                                                   {uiText(kBottomPositionY2), y2_}};
    int row = 0;
    for (const auto& [label, edit] : rows) {
        grid->addWidget(buddyLabel(label, edit, this), row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }
    auto* leftTop = new QPushButton(uiText(kLabelLeftTopPosition), this);
    auto* rightBottom = new QPushButton(uiText(kLabelRightBottomPosition), this);
    // Each pick button spans two grid rows: left-top beside x1/y1 and right-bottom beside x2/y2.
    grid->addWidget(leftTop, 0, 2, 2, 1);
    grid->addWidget(rightBottom, 2, 2, 2, 1);

    auto* texts = new QVBoxLayout;
    if (status) {
        texts->addWidget(new QLabel(uiText(kDefineStatusBar), this));
        texts->addWidget(wrappedText(uiText(kStatusBarExplanation), this));
    } else {
        texts->addWidget(new QLabel(uiText(kDefineInfoArea), this));
        texts->addWidget(wrappedText(uiText(kInfoAreaExplanation), this));
        texts->addWidget(wrappedText(uiText(kInfoAreaExternal), this));
    }
    texts->addWidget(off_);
    texts->addWidget(on_);
    auto* top = new QHBoxLayout;
    top->addLayout(texts, 1);
    top->addWidget(pictureLabel(samplePicture(status ? Sample::StatusBar : Sample::InfoArea),
                                status ? uiText(kStatusBarSample) : uiText(kInfoAreaSample),
                                status ? uiText(kStatusBarMarked) : uiText(kInfoAreaMarked), this),
                   0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addWidget(
        okCancelHelp(this, status ? help::kStatusBarPage : help::kInfoAreaPage, context));
    // The bool tells pick which corner the pick rules should fill.
    connect(leftTop, &QPushButton::clicked, this, [this] { pick(false); });
    connect(rightBottom, &QPushButton::clicked, this, [this] { pick(true); });
    connect(on_, &QRadioButton::toggled, this, &AreaDialog::followOnOff);
    // Without this call, a status bar that starts out off would show its fields enabled until the
    // radios were first toggled.
    followOnOff();
}

void AreaDialog::followOnOff() {
    data_.on = on_->isChecked();
    // For the info area, the fields stay enabled whatever the radios say.
    if (kind_ != AreaKind::StatusBar) return;
    for (QLineEdit* edit : {x1_, y1_, x2_, y2_})
        edit->setEnabled(statusBarEditsEnabled(data_));
}

void AreaDialog::pick(bool rightBottom) {
    const auto point = runPositionPicker(this, context_);
    if (!point) return;
    // The pick starts from unpickedRect, so showPickedRect writes only the values the pick rule
    // set. Fields it left alone keep their typed text. Nothing is stored in data_ until accept.
    AreaData picked{true, unpickedRect()};
    if (rightBottom)
        pickAreaRightBottom(picked, *point);
    else
        pickAreaLeftTop(picked, *point);
    showPickedRect(picked.rect, x1_, y1_, x2_, y2_);
}

void AreaDialog::accept() {
    // The radio is read again here, so accept does not depend on followOnOff having run.
    data_.on = on_->isChecked();
    SkinRect& r = data_.rect;
    if (!readNumberFields({{x1_, kXRange, &r.x1},
                           {y1_, kYRange, &r.y1},
                           {x2_, kXRange, &r.x2},
                           {y2_, kYRange, &r.y2}},
                          context_.prompter))
        return;
    // The info area has no extra check beyond the coordinate ranges.
    if (kind_ == AreaKind::StatusBar && !statusBarOk(data_, context_.prompter)) return;
    QDialog::accept();
}

} // namespace tessel::gui
