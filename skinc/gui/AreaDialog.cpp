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
    setWindowTitle(status ? tr("Status Bar") : tr("Info Area"));
    off_ = new QRadioButton(status ? tr("No status bar") : tr("No info area"), this);
    on_ = new QRadioButton(status ? tr("Use following status bar") : tr("Use following info area"),
                           this);
    (data_.on ? on_ : off_)->setChecked(true);
    x1_ = numberEdit(data_.rect.x1, this);
    y1_ = numberEdit(data_.rect.y1, this);
    x2_ = numberEdit(data_.rect.x2, this);
    y2_ = numberEdit(data_.rect.y2, this);
    auto* grid = new QGridLayout;
    const std::pair<QString, QLineEdit*> rows[] = {{tr("Left Position (X1)"), x1_},
                                                   {tr("Top Position (Y1)"), y1_},
                                                   {tr("Right Position (X2)"), x2_},
                                                   {tr("Bottom Position (Y2)"), y2_}};
    int row = 0;
    for (const auto& [label, edit] : rows) {
        grid->addWidget(buddyLabel(label, edit, this), row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }
    auto* leftTop = new QPushButton(tr("Left Top Position..."), this);
    auto* rightBottom = new QPushButton(tr("Right Bottom Position..."), this);
    grid->addWidget(leftTop, 0, 2, 2, 1);
    grid->addWidget(rightBottom, 2, 2, 2, 1);

    auto* texts = new QVBoxLayout;
    if (status) {
        texts->addWidget(new QLabel(tr("Define position for the status bar"), this));
        texts->addWidget(wrappedText(
            tr("Either the file name and/or a title can be displayed in the status window."),
            this));
    } else {
        texts->addWidget(new QLabel(tr("Define the position of the info area."), this));
        texts->addWidget(wrappedText(
            tr("The text passages linked to the images are outputted in the info area."), this));
        texts->addWidget(wrappedText(tr("If no info area is defined, the text passages will be "
                                        "displayed in a separate external window."),
                                     this));
    }
    texts->addWidget(off_);
    texts->addWidget(on_);
    auto* top = new QHBoxLayout;
    top->addLayout(texts, 1);
    top->addWidget(pictureLabel(samplePicture(status ? Sample::StatusBar : Sample::InfoArea),
                                status ? tr("Status bar sample") : tr("Info area sample"),
                                status ? tr("The player window with the status bar marked")
                                       : tr("The player window with the info area marked"),
                                this),
                   0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addWidget(
        okCancelHelp(this, status ? help::kStatusBarPage : help::kInfoAreaPage, context));
    connect(leftTop, &QPushButton::clicked, this, [this] { pick(false); });
    connect(rightBottom, &QPushButton::clicked, this, [this] { pick(true); });
    connect(on_, &QRadioButton::toggled, this, &AreaDialog::followOnOff);
    followOnOff();
}

void AreaDialog::followOnOff() {
    data_.on = on_->isChecked();
    if (kind_ != AreaKind::StatusBar) return;
    for (QLineEdit* edit : {x1_, y1_, x2_, y2_})
        edit->setEnabled(statusBarEditsEnabled(data_));
}

void AreaDialog::pick(bool rightBottom) {
    const auto point = runPositionPicker(this, context_);
    if (!point) return;
    AreaData picked{true, unpickedRect()};
    if (rightBottom)
        pickAreaRightBottom(picked, *point);
    else
        pickAreaLeftTop(picked, *point);
    showPickedRect(picked.rect, x1_, y1_, x2_, y2_);
}

void AreaDialog::accept() {
    data_.on = on_->isChecked();
    SkinRect& r = data_.rect;
    if (!readNumberFields({{x1_, kXRange, &r.x1},
                           {y1_, kYRange, &r.y1},
                           {x2_, kXRange, &r.x2},
                           {y2_, kYRange, &r.y2}},
                          context_.prompter))
        return;
    if (kind_ == AreaKind::StatusBar && !statusBarOk(data_, context_.prompter)) return;
    QDialog::accept();
}

} // namespace tessel::gui
